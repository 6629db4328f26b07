#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "runtime/DecidingRequest.h"
#include "runtime/ScanRun.h"
#include "support/ConsoleCapture.h"
#include "support/QtTestRun.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using vantorel::DecidingRequest;
using vantorel::ScanRun;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// How one scripted request goes, sending by sending.
enum Sending : int
{
    reply,         // a list with one entry
    emptyList,     // a list without an entry
    status503,     // an error status
    noReply,       // the connection dropped before a reply
    rateLimited,   // 429 without Retry-After
};

const std::string kUnavailable = "API错误: 503";

// An address of these tests alone, so no other test's pause holds its gate shut. Nothing is
// sent to it: the requests are scripted.
const std::string kNowhere = "http://127.0.0.1:3";

// Sends one request whose sendings go as `sendings` say (the last one repeats), counted as
// `counted`; true when it returned (an empty list too).
bool sendScripted(ScanRun &run, std::vector<int> sendings, DecidingRequest counted)
{
    size_t next = 0;
    ScanRun::ContractBudget budget;
    try {
        run.send(
            [&] {
                const int sending = sendings[std::min(next++, sendings.size() - 1)];
                switch (sending) {
                case emptyList:
                    return std::vector<int>{};
                case status503:
                    throw ApiError::status("API错误: ", 503);
                case noReply:
                    throw ApiError::transport(ApiError::kConnectionLostCode, "dropped");
                case rateLimited:
                    throw ApiError::status("API错误: ", 429);
                default:
                    return std::vector<int>{1};
                }
            },
            budget, counted);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

// What a run's verdict rests on: each request of a kind counted once, by how it finally ended,
// and a run fails when the unusable ones of any kind outnumber the usable ones.
class ScanRunTest : public QObject
{
    Q_OBJECT

private slots:
    void mostOfAKindUnusableFailsTheRun_data()
    {
        QTest::addColumn<int>("usable");
        QTest::addColumn<int>("unusable");
        QTest::addColumn<bool>("fails");
        QTest::newRow("nothing sent") << 0 << 0 << false;
        QTest::newRow("every one usable") << 5 << 0 << false;
        QTest::newRow("one usable among many unusable") << 1 << 9 << true;
        QTest::newRow("as many of each") << 3 << 3 << false;
        QTest::newRow("one more unusable") << 3 << 4 << true;
        QTest::newRow("one more usable") << 4 << 3 << false;
        QTest::newRow("only unusable") << 0 << 1 << true;
    }

    void mostOfAKindUnusableFailsTheRun()
    {
        QFETCH(int, usable);
        QFETCH(int, unusable);
        QFETCH(bool, fails);
        BinanceAPI api(kNowhere);
        ScanRun run(api, std::stop_token{});
        for (int i = 0; i < usable; ++i)
            QVERIFY(sendScripted(run, {reply}, DecidingRequest::tickers));
        for (int i = 0; i < unusable; ++i)
            QVERIFY(!sendScripted(run, {status503}, DecidingRequest::tickers));
        // Requests of no kind, failed or not, weigh nothing.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!sendScripted(run, {status503}, DecidingRequest::none));
        QCOMPARE(run.failure(), fails ? std::optional<std::string>(kUnavailable) : std::nullopt);
    }

    // An empty list, or a request that needed more than one sending, is counted by its end.
    void requestIsCountedOnceByHowItEnded_data()
    {
        QTest::addColumn<std::vector<int>>("sendings");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a reply") << std::vector<int>{reply} << true << QString();
        QTest::newRow("an empty list") << std::vector<int>{emptyList} << false << QStringLiteral("没有可用数据");
        QTest::newRow("an error status") << std::vector<int>{status503} << false
                                         << QString::fromStdString(kUnavailable);
        QTest::newRow("a drop, then a reply") << std::vector<int>{noReply, reply} << true << QString();
        QTest::newRow("a 429, then a reply") << std::vector<int>{rateLimited, reply} << true << QString();
        QTest::newRow("a 429, then an empty list") << std::vector<int>{rateLimited, emptyList} << false
                                                   << QStringLiteral("没有可用数据");
        QTest::newRow("a 429 twice") << std::vector<int>{rateLimited, rateLimited} << false
                                     << QStringLiteral("API错误: 429");
    }

    void requestIsCountedOnceByHowItEnded()
    {
        QFETCH(std::vector<int>, sendings);
        QFETCH(bool, usable);
        QFETCH(QString, failure);
        BinanceAPI api(kNowhere);
        ConsoleCapture console; // a 429 writes its pause line
        ScanRun run(api, std::stop_token{}, 1ms);
        sendScripted(run, sendings, DecidingRequest::premiumIndexes);
        // One usable request of the kind beside it: the run stands exactly when the scripted
        // one ended usable too, or was counted only once when it ended unusable.
        QVERIFY(sendScripted(run, {reply}, DecidingRequest::premiumIndexes));
        QVERIFY(!run.failure());
        QVERIFY(!sendScripted(run, {status503}, DecidingRequest::premiumIndexes));
        console.restore();
        if (usable) {
            QVERIFY(!run.failure());
        } else {
            QVERIFY(run.failure());
            QCOMPARE(QString::fromStdString(*run.failure()), QString::fromStdString(kUnavailable));
        }
        QVERIFY(!run.exchangeGone());
        // The scripted request's own failure text, when it is the kind's last.
        if (!usable) {
            ScanRun alone(api, std::stop_token{}, 1ms);
            ConsoleCapture quiet;
            sendScripted(alone, sendings, DecidingRequest::fourHourKlines);
            quiet.restore();
            QCOMPARE(QString::fromStdString(alone.failure().value_or("")), failure);
        }
    }

    // With several failing kinds, the run names the first in their declared order, with that
    // kind's last failure; the loss of the exchange comes before any of them.
    void failureNamesTheFirstFailingKindAndTheLossFirst()
    {
        BinanceAPI api(kNowhere);
        ScanRun run(api, std::stop_token{});
        // An empty list is still returned, and counted as no usable reply.
        QVERIFY(sendScripted(run, {emptyList}, DecidingRequest::positionRatios));
        QVERIFY(!sendScripted(run, {status503}, DecidingRequest::tickers));
        QVERIFY(sendScripted(run, {emptyList}, DecidingRequest::tickers));
        QCOMPARE(run.failure(), std::optional<std::string>("没有可用数据"));
        QVERIFY(sendScripted(run, {reply}, DecidingRequest::tickers));
        QVERIFY(sendScripted(run, {reply}, DecidingRequest::tickers));
        QCOMPARE(run.failure(), std::optional<std::string>("没有可用数据"));
        QVERIFY(sendScripted(run, {reply}, DecidingRequest::positionRatios));
        QVERIFY(!run.failure());

        // A request that goes out twice without a reply: the exchange is gone.
        QVERIFY(!sendScripted(run, {noReply}, DecidingRequest::none));
        QVERIFY(run.exchangeGone());
        QCOMPARE(run.failure(), run.exchangeLoss());
        QVERIFY(run.failure());
    }

    // Counts made from outside send, as for a request of several attempts, follow the same
    // rule; a stopped run counts nothing more.
    void countsFromOutsideAndAfterAStop()
    {
        BinanceAPI api(kNowhere);
        std::stop_source stop;
        ScanRun run(api, stop.get_token());
        run.countUsable(DecidingRequest::dailyKlines);
        run.countUnusable(DecidingRequest::dailyKlines, "日线K线API错误: 503");
        QVERIFY(!run.failure());
        run.countUnusable(DecidingRequest::none, "ignored");
        QVERIFY(!run.failure());
        stop.request_stop();
        run.countUnusable(DecidingRequest::dailyKlines, "after the stop");
        QVERIFY(!run.failure());
    }
};

VANTOREL_TEST(ScanRunTest)

#include "ScanRunTest.moc"
