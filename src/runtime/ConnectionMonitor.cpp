#include "ConnectionMonitor.h"

#include "ExchangeLossNotice.h"
#include "ModelOptions.h"
#include "ModelTask.h"
#include "RateLimitGate.h"
#include "client/ApiError.h"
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
    // A scan that finds this exchange gone has it checked at once, so the state shown does not
    // stay "connected" until the next timed check.
    connect(&ExchangeLossNotice::instance(), &ExchangeLossNotice::exchangeLost, this,
            [this, baseURL = QString::fromStdString(m_binanceAPI->baseURL())](const QString &lost) {
                if (lost == baseURL)
                    checkConnection();
            });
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
    vantorel::ModelTask::start(this, [this, api = m_binanceAPI,
                                      pause = m_options.rateLimitPause](vantorel::ModelTask &task) {
        const std::shared_ptr<RateLimitGate> gate = RateLimitGate::forExchange(api->baseURL());
        bool connected = false;
        // While the exchange refuses this address, a ping would only prolong the pause.
        if (gate->isOpen()) {
            try {
                api->ping();
                connected = true;
            } catch (const ApiError &error) {
                // The refusal concerns the address, not the ping: every request waits it out.
                if (error.isRateLimited())
                    gate->closeFor(error, pause);
            } catch (...) {
            }
        }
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
