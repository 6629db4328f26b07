#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class BinanceAPI;
class QTimer;

// Whether the exchange's REST API answers, as the last finished ping found it.
enum class ConnectionStatus
{
    connected,
    disconnected,
    checking,
};

// The text the compact status view shows for each state.
QString connectionStatusDescription(ConnectionStatus status);

// Intervals and pauses of a ConnectionMonitor; the defaults are the application's.
struct ConnectionMonitorOptions
{
    // The exchange the model asks; none: a client of BinanceAPI::environmentBaseURL().
    std::shared_ptr<BinanceAPI> client;
    std::chrono::milliseconds checkInterval = std::chrono::seconds(30);
};

// Pings the exchange at creation, every 30 seconds and on request, and publishes the
// outcome. Lives on the main thread; each ping runs on a worker thread. Own it through
// vantorel::makeModel so that a running check keeps it alive.
class ConnectionMonitor : public QObject, public std::enable_shared_from_this<ConnectionMonitor>
{
    Q_OBJECT

public:
    using Options = ConnectionMonitorOptions;

    explicit ConnectionMonitor(Options options = {}, QObject *parent = nullptr);
    ~ConnectionMonitor() override;

    ConnectionStatus status() const { return m_status; }

    // Starts one check and returns at once; the timer's schedule is not moved.
    void manualCheck();
    // Stops the 30-second checks, for an owner that lets the monitor go while a check may
    // still hold it.
    void stopMonitoring();

signals:
    // Every assignment of the status, also of an unchanged value.
    void changed();

private:
    void startMonitoring();
    void checkConnection();
    void setStatus(ConnectionStatus status);

    ConnectionStatus m_status = ConnectionStatus::checking;
    std::shared_ptr<BinanceAPI> m_binanceAPI;
    QTimer *m_timer = nullptr;
    Options m_options;
};
