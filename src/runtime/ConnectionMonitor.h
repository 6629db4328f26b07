#pragma once

#include "ModelBase.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class BinanceAPI;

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
    // The exchange the model asks; required.
    std::shared_ptr<BinanceAPI> client;
    std::chrono::milliseconds checkInterval = std::chrono::seconds(30);
    // The pause after a ping answered 429 or 418 without Retry-After.
    std::chrono::milliseconds rateLimitPause = std::chrono::seconds(60);
};

// Pings the exchange at creation, every 30 seconds, on request and as soon as a run has found
// it gone, and publishes the outcome. A ping answered 429 or 418 pauses the program's requests
// like any other refused request; while that pause lasts, a check sends nothing and finds the
// API refusing (disconnected). Lives on the main thread; each ping runs on a worker thread.
// Own it through vantorel::makeModel; once released it checks no more.
class ConnectionMonitor : public vantorel::ModelBase
{
    Q_OBJECT

public:
    using Options = ConnectionMonitorOptions;

    explicit ConnectionMonitor(Options options, QObject *parent = nullptr);
    ~ConnectionMonitor() override;

    ConnectionStatus status() const { return m_status; }

    // Starts one check and returns at once; the timer's schedule is not moved.
    void manualCheck();
    // Stops the 30-second checks.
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
    Options m_options;
};
