#pragma once

#include <QObject>
#include <QString>

#include <string>

// Carries the news that a run has found an exchange gone (a request sent twice without a
// reply) to whoever watches that exchange's connection, so its state is checked at once
// rather than at the next timed check. One for the program; announced from any thread, heard
// on the listener's own thread.
class ExchangeLossNotice : public QObject
{
    Q_OBJECT

public:
    static ExchangeLossNotice &instance();

    // Any thread.
    static void announce(const std::string &baseURL);

signals:
    void exchangeLost(const QString &baseURL);

private:
    ExchangeLossNotice() = default;
};
