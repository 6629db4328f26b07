#include "ConnectionMonitor.h"

#include "ModelTask.h"
#include "client/BinanceAPI.h"

#include <QTimer>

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
    : QObject(parent)
    , m_binanceAPI(options.client ? options.client : std::make_shared<BinanceAPI>())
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
    if (m_timer)
        m_timer->stop();
}

void ConnectionMonitor::startMonitoring()
{
    checkConnection();
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(m_options.checkInterval);
    connect(m_timer, &QTimer::timeout, this, &ConnectionMonitor::checkConnection);
    m_timer->start();
}

void ConnectionMonitor::manualCheck()
{
    checkConnection();
}

void ConnectionMonitor::checkConnection()
{
    std::shared_ptr<ConnectionMonitor> self = vantorel::sharedModel(this);
    if (!self)
        return;
    // Checks are independent: one that starts while another's ping is out runs alongside,
    // and the ping that finishes last decides the state.
    setStatus(ConnectionStatus::checking);
    vantorel::ModelTask::start(this, self, [this, api = m_binanceAPI](vantorel::ModelTask &task) {
        const bool connected = api->checkConnection();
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
