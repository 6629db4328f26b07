#include "ConnectionMonitorTest.h"

#include "ShellTestServer.h"
#include "runtime/ConnectionMonitor.h"
#include "runtime/ModelTask.h"
#include "support/QtTestRun.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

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
    shellTestServer().setReply("/fapi/v1/ping", reply);

    auto monitor = vantorel::makeModel<ConnectionMonitor>(quietOptions());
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
        // The first ping is slow and fails; the second is quick and succeeds.
        if (pings++ == 0) {
            TestServer::Reply slow = replyOf(500, "busy");
            slow.delay = 400ms;
            return slow;
        }
        return replyOf(200, "{}");
    });
    auto monitor = vantorel::makeModel<ConnectionMonitor>(quietOptions());
    StatusLog log(monitor.get());
    QTRY_COMPARE(pings.load(), 1);
    monitor->manualCheck();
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

VANTOREL_TEST(ConnectionMonitorTest)
