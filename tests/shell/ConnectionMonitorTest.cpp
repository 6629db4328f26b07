#include "ConnectionMonitorTest.h"

#include "ShellTestServer.h"
#include "client/BinanceAPI.h"
#include "runtime/ConnectionMonitor.h"
#include "runtime/ModelTask.h"
#include "runtime/RateLimitGate.h"
#include "support/ConsoleCapture.h"
#include "support/QtTestRun.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(ConnectionStatus)

namespace {

ConnectionMonitor::Options quietOptions()
{
    ConnectionMonitor::Options options;
    options.client = shellClient();
    options.checkInterval = 1h;
    return options;
}

int pingCount()
{
    int count = 0;
    for (const std::string &target : shellTestServer().targets())
        count += target == "/fapi/v1/ping";
    return count;
}

// The statuses a monitor announces, in order, for as long as the log lives (a monitor with
// a check still out can outlive it).
struct StatusLog
{
    explicit StatusLog(ConnectionMonitor *monitor)
    {
        QObject::connect(monitor, &ConnectionMonitor::changed, &context,
                         [this, monitor] { statuses.push_back(monitor->status()); });
    }
    QObject context;
    QList<ConnectionStatus> statuses;
};

} // namespace

void ConnectionMonitorTest::init()
{
    shellTestServer().reset();
}

void ConnectionMonitorTest::isCheckingUntilTheFirstAnswer()
{
    shellTestServer().setReply("/fapi/v1/ping", replyOf(200, "{}"));
    auto monitor = vantorel::makeModel<ConnectionMonitor>(quietOptions());
    QSignalSpy spy(monitor.get(), &ConnectionMonitor::changed);
    QCOMPARE(monitor->status(), ConnectionStatus::checking);
    QCOMPARE(spy.count(), 0); // creation itself announces nothing
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    QCOMPARE(pingCount(), 1);
}

void ConnectionMonitorTest::statusFollowsThePingAnswer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<ConnectionStatus>("expected");
    QTest::newRow("200") << 200 << false << ConnectionStatus::connected;
    QTest::newRow("404") << 404 << false << ConnectionStatus::disconnected;
    QTest::newRow("429") << 429 << false << ConnectionStatus::disconnected;
    QTest::newRow("500") << 500 << false << ConnectionStatus::disconnected;
    QTest::newRow("connection dropped") << 200 << true << ConnectionStatus::disconnected;
}

void ConnectionMonitorTest::statusFollowsThePingAnswer()
{
    QFETCH(int, status);
    QFETCH(bool, dropped);
    QFETCH(ConnectionStatus, expected);
    TestServer::Reply reply = replyOf(status, "{\"padding\":\"0123456789\"}");
    reply.dropAfterHeaders = dropped;
    // A 429 pauses every request to its exchange: the other tests' server must not be it.
    TestServer &server = serverOfItsOwn();
    server.setReply("/fapi/v1/ping", reply);
    ConnectionMonitor::Options options = quietOptions();
    options.client = std::make_shared<BinanceAPI>(server.baseURL());

    auto monitor = vantorel::makeModel<ConnectionMonitor>(options);
    StatusLog log(monitor.get());
    QTRY_COMPARE(log.statuses.size(), 2);
    QCOMPARE(log.statuses, (QList<ConnectionStatus>{ConnectionStatus::checking, expected}));
}

void ConnectionMonitorTest::everyCheckAnnouncesCheckingAndItsResult()
{
    shellTestServer().setReply("/fapi/v1/ping", replyOf(200, "{}"));
    auto monitor = vantorel::makeModel<ConnectionMonitor>(quietOptions());
    StatusLog log(monitor.get());
    QTRY_COMPARE(log.statuses.size(), 2);

    monitor->manualCheck();
    QCOMPARE(monitor->status(), ConnectionStatus::checking);
    QTRY_COMPARE(log.statuses.size(), 4);
    QCOMPARE(log.statuses, (QList<ConnectionStatus>{ConnectionStatus::checking, ConnectionStatus::connected,
                                                    ConnectionStatus::checking, ConnectionStatus::connected}));

    // The network goes away and comes back.
    shellTestServer().setReply("/fapi/v1/ping", replyOf(503, "down"));
    monitor->manualCheck();
    QTRY_COMPARE(monitor->status(), ConnectionStatus::disconnected);
    shellTestServer().setReply("/fapi/v1/ping", replyOf(200, "{}"));
    monitor->manualCheck();
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    QCOMPARE(pingCount(), 4);
}

void ConnectionMonitorTest::timerChecksAgainAfterEachInterval()
{
    shellTestServer().setReply("/fapi/v1/ping", replyOf(200, "{}"));
    ConnectionMonitor::Options options = quietOptions();
    options.checkInterval = 40ms;
    auto monitor = vantorel::makeModel<ConnectionMonitor>(options);
    StatusLog log(monitor.get());
    // One check at creation and one per interval, each announcing "checking" when it starts
    // and its outcome when its ping returns (on a busy machine checks may overlap).
    QTRY_VERIFY(pingCount() >= 4);
    monitor->stopMonitoring();
    QTRY_COMPARE(vantorel::ModelTask::activeCount(), 0);
    // The last outcome is delivered to the main thread after its worker has ended.
    QTRY_COMPARE(log.statuses.count(ConnectionStatus::connected), log.statuses.count(ConnectionStatus::checking));
    QVERIFY(log.statuses.size() >= 8);
    QCOMPARE(log.statuses.count(ConnectionStatus::checking), pingCount());
    QCOMPARE(log.statuses.front(), ConnectionStatus::checking);
    QCOMPARE(log.statuses.back(), ConnectionStatus::connected);
}

void ConnectionMonitorTest::pingThatFinishesLastDecides()
{
    std::atomic<int> pings{0};
    shellTestServer().setHandler([&pings](const TestServer::Request &) {
        // The first ping fails, answered only once the test lets it go; the second succeeds.
        if (pings++ == 0) {
            TestServer::Reply held = replyOf(500, "busy");
            held.delay = 10min; // until reset() lets it go
            return held;
        }
        return replyOf(200, "{}");
    });
    auto monitor = vantorel::makeModel<ConnectionMonitor>(quietOptions());
    StatusLog log(monitor.get());
    QTRY_COMPARE(pings.load(), 1);
    monitor->manualCheck();
    QTRY_COMPARE(log.statuses.size(), 3);
    shellTestServer().reset();
    QTRY_COMPARE(log.statuses.size(), 4);
    QCOMPARE(log.statuses, (QList<ConnectionStatus>{ConnectionStatus::checking, ConnectionStatus::checking,
                                                    ConnectionStatus::connected, ConnectionStatus::disconnected}));
}

void ConnectionMonitorTest::releasedWhileCheckingIsDeletedAfterTheCheck()
{
    TestServer::Reply slow = replyOf(200, "{}");
    slow.delay = 200ms;
    shellTestServer().setReply("/fapi/v1/ping", slow);
    // A short interval: a released monitor must not check again while its last check runs.
    ConnectionMonitor::Options options = quietOptions();
    options.checkInterval = 10ms;
    auto monitor = vantorel::makeModel<ConnectionMonitor>(options);
    QPointer<ConnectionMonitor> guard(monitor.get());
    StatusLog log(monitor.get());
    QTRY_VERIFY(pingCount() >= 1);
    const qsizetype checksBeforeRelease = log.statuses.count(ConnectionStatus::checking);
    monitor.reset(); // a running check still holds it
    QTRY_VERIFY(guard.isNull());
    QTRY_COMPARE(vantorel::ModelTask::activeCount(), 0);
    // Once it is deleted and its checks have ended nothing of it is left to ping. Every check
    // it announced before the release has pinged once; a check started after the release
    // would have announced itself and pinged before the model could go.
    QCOMPARE(log.statuses.count(ConnectionStatus::checking), checksBeforeRelease);
    QCOMPARE(pingCount(), int(checksBeforeRelease));
}

void ConnectionMonitorTest::refusedPingPausesEveryRequest_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("retryAfter");
    QTest::addColumn<QString>("pauseLine");
    const QString line = QStringLiteral("请求过于频繁，暂停发送请求（秒）: ");
    QTest::newRow("429 for an hour") << 429 << QStringLiteral("3600") << line + QStringLiteral("3600");
    QTest::newRow("418 past the longest ban") << 418 << QStringLiteral("999999999") << line + QStringLiteral("259200");
    // Without Retry-After the monitor's own pause applies, an hour here.
    QTest::newRow("429 without Retry-After") << 429 << QString() << line + QStringLiteral("3600");
}

void ConnectionMonitorTest::refusedPingPausesEveryRequest()
{
    QFETCH(int, status);
    QFETCH(QString, retryAfter);
    QFETCH(QString, pauseLine);
    // The exchange refuses the first ping and would answer every later one.
    TestServer &server = serverOfItsOwn();
    auto pings = std::make_shared<std::atomic<int>>(0);
    server.setHandler([pings, status, retryAfter = retryAfter.toStdString()](const TestServer::Request &request) {
        if (request.path != "/fapi/v1/ping")
            return replyOf(404, "{}");
        if ((*pings)++ > 0)
            return replyOf(200, "{}");
        TestServer::Reply refusal = replyOf(status, R"({"code":-1003,"msg":"Too many requests"})");
        if (!retryAfter.empty())
            refusal.headers.emplace_back("Retry-After", retryAfter);
        return refusal;
    });
    ConnectionMonitor::Options options = quietOptions();
    options.client = std::make_shared<BinanceAPI>(server.baseURL());
    options.rateLimitPause = 1h;
    const std::shared_ptr<RateLimitGate> gate = RateLimitGate::forExchange(server.baseURL());

    ConsoleCapture console;
    auto monitor = vantorel::makeModel<ConnectionMonitor>(options);
    StatusLog log(monitor.get());
    // A busy machine may take longer than QtTest's 5 s: the minute every QTRY_ wait here
    // allows (QtTestRun.h).
    const bool answered = QTest::qWaitFor([&] { return log.statuses.size() == 2; }, 60000);
    const QStringList lines = console.lines();
    console.restore();
    QVERIFY(answered);
    QCOMPARE(log.statuses.back(), ConnectionStatus::disconnected);
    QVERIFY(!gate->isOpen());
    QCOMPARE(lines, QStringList{pauseLine});

    // The card's refresh button during the pause: the check shows the API refusing and sends
    // nothing.
    monitor->manualCheck();
    QTRY_COMPARE(log.statuses.size(), 4);
    QCOMPARE(log.statuses.back(), ConnectionStatus::disconnected);

    // The monitor's timed checks alike (a second monitor, checking every few milliseconds).
    options.checkInterval = 10ms;
    auto ticking = vantorel::makeModel<ConnectionMonitor>(options);
    StatusLog ticks(ticking.get());
    QTRY_VERIFY(ticks.statuses.count(ConnectionStatus::disconnected) >= 3);
    ticking->stopMonitoring();
    QTRY_COMPARE(vantorel::ModelTask::activeCount(), 0);
    QVERIFY(!ticks.statuses.contains(ConnectionStatus::connected));

    QCOMPARE(pings->load(), 1);
    server.reset();
}

VANTOREL_TEST(ConnectionMonitorTest)
