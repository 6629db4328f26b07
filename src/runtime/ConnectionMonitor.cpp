#include "ConnectionMonitor.h"

#include "ModelOptions.h"
#include "ModelTask.h"
#include "RateLimitGate.h"
#include "client/BinanceAPI.h"


QString connectionStatusDescription(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::connected:
        return QStringLiteral("API 连接正常");
    case ConnectionStatus::disconnected:
        return QStringLiteral("API 连接失败");
    case ConnectionStatus::checking:
        break;
    }
    return QStringLiteral("检查连接中...");
}

ConnectionMonitor::ConnectionMonitor(Options options, QObject *parent)
    : ModelBase(parent)
    , m_binanceAPI(vantorel::requiredClient(options.client, "ConnectionMonitor"))
    , m_options(options)
{
    // The first check needs the owning shared_ptr, which exists only after construction,
    // so it starts from the event loop, before any other queued work of the caller's.
    QMetaObject::invokeMethod(this, &ConnectionMonitor::startMonitoring, Qt::QueuedConnection);
}

ConnectionMonitor::~ConnectionMonitor()
{
    stopMonitoring();
}

void ConnectionMonitor::stopMonitoring()
{
    stopRepeatingTimer();
}

void ConnectionMonitor::startMonitoring()
{
    if (isReleased())
        return;
    checkConnection();
    startRepeatingTimer(m_options.checkInterval, [this] { checkConnection(); });
}

void ConnectionMonitor::manualCheck()
{
    checkConnection();
}

void ConnectionMonitor::checkConnection()
{
    if (isReleased())
        return;
    // Checks are independent: one that starts while another's ping is out runs alongside,
    // and the ping that finishes last decides the state.
    setStatus(ConnectionStatus::checking);
    vantorel::ModelTask::start(this, [this, api = m_binanceAPI](vantorel::ModelTask &task) {
        // The exchange is refusing this address until the pause ends; a ping now would
        // only prolong it.
        const bool connected = RateLimitGate::forExchange(api->baseURL())->isOpen() && api->checkConnection();
        task.postToMain([this, connected] {
            setStatus(connected ? ConnectionStatus::connected : ConnectionStatus::disconnected);
        });
    });
}

void ConnectionMonitor::setStatus(ConnectionStatus status)
{
    m_status = status;
    emit changed();
}
