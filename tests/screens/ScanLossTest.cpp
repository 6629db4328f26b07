#include "ScanLossTest.h"

#include "ScanRunFixture.h"

#include <QTest>

using namespace ScanRunFixture;

void ScanLossTest::init()
{
    startTest();
}

void ScanLossTest::cleanup()
{
    endTest();
}

void ScanLossTest::scanThatLosesTheExchangeFailsAndStoresNothing_data()
{
    QTest::addColumn<QString>("scan");
    // Dropped connections fail at once; a silent exchange fails each request at its timeout.
    QTest::addColumn<bool>("silent");
    for (const char *scan : {"holdings", "funding rate", "buying opportunity", "market overview"}) {
        QTest::addRow("%s, connections dropped", scan) << QString::fromLatin1(scan) << false;
        QTest::addRow("%s, exchange silent", scan) << QString::fromLatin1(scan) << true;
    }
}


void ScanLossTest::scanThatLosesTheExchangeFailsAndStoresNothing()
{
    QFETCH(QString, scan);
    QFETCH(bool, silent);
    const UrlSession::Timeouts saved = UrlSession::timeouts();
    const auto restoreTimeouts = qScopeGuard([saved] { UrlSession::setTimeouts(saved); });
    if (silent)
        UrlSession::setTimeouts({1s, 1s, 1s});
    storeSnapshots();
    const QByteArray storedBefore = preferencesFile();
    QVERIFY(!storedBefore.isEmpty());

    ConsoleCapture console;
    ScanUnderTest under = scanNamed(scan, console);
    LocalExchange::Fault gone;
    gone.drop = !silent;
    gone.silent = silent;
    // Where the loss begins: after the first match, or for the overview, which publishes only
    // at its end, once its lists and a few of its per-contract requests have been answered.
    int answeredBeforeLoss = -1;
    if (under.onFirstMatch) {
        under.onFirstMatch([&] {
            answeredBeforeLoss = int(exchange().requests().size());
            exchange().setFault("*", gone);
        });
    } else {
        answeredBeforeLoss = 20;
        gone.after = answeredBeforeLoss;
        exchange().setFault("*", gone);
    }

    QVERIFY(under.runToEnd());
    const QString failure = under.failure();
    console.restore();
    QVERIFY2(answeredBeforeLoss > 0, "the exchange answered part of the scan first");

    // A failure with the loss's text, and nothing of what came before it.
    QCOMPARE(failure, failurePrefixOf(scan) + (silent ? kTimedOut : kDropped));
    QVERIFY(!under.hasInitialData());
    QCOMPARE(under.resultCount(), size_t(0));
    // The stored snapshots stay as they were, byte for byte.
    QCOMPARE(preferencesFile(), storedBefore);
    // The scan gave up on the exchange at once instead of asking on through its list: a walk
    // once the request in hand went out twice, the overview once the requests its slots held
    // had each gone out twice at most.
    const int afterLoss = int(exchange().requests().size()) - answeredBeforeLoss;
    const int bound = scan == QLatin1String("market overview")
                          ? 2 * MarketOverviewDataModel::Options().maxConcurrentRequests
                          : vantorel::ScanRun::kSendingsWithoutReply;
    QVERIFY2(afterLoss >= vantorel::ScanRun::kSendingsWithoutReply && afterLoss <= bound,
             qPrintable(QStringLiteral("%1 requests after the loss").arg(afterLoss)));
}


void ScanLossTest::endpointThatNeverAnswersFailsTheScan_data()
{
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("path");
    QTest::newRow("holdings, position ratio") << "holdings" << QString::fromStdString(HoldingsFixture::kPositionRatio);
    QTest::newRow("funding rate, premium index") << "funding rate" << "/fapi/v1/premiumIndex";
    QTest::newRow("buying opportunity, klines") << "buying opportunity" << "/fapi/v1/klines";
}


void ScanLossTest::endpointThatNeverAnswersFailsTheScan()
{
    QFETCH(QString, scan);
    QFETCH(QString, path);
    const UrlSession::Timeouts saved = UrlSession::timeouts();
    const auto restoreTimeouts = qScopeGuard([saved] { UrlSession::setTimeouts(saved); });
    UrlSession::setTimeouts({1s, 1s, 1s});
    storeSnapshots();
    const QByteArray storedBefore = preferencesFile();
    LocalExchange::Fault silent;
    silent.silent = true;
    exchange().setFault(path.toStdString(), silent);

    ConsoleCapture console;
    ScanUnderTest under = scanNamed(scan, console);
    QVERIFY(under.runToEnd());
    const QString failure = under.failure();
    console.restore();

    // The first request of the silent kind went out twice, then the scan gave up.
    QCOMPARE(failure, failurePrefixOf(scan) + kTimedOut);
    QCOMPARE(requestsOf(path), vantorel::ScanRun::kSendingsWithoutReply);
    QVERIFY(!under.hasInitialData());
    QCOMPARE(under.resultCount(), size_t(0));
    QCOMPARE(preferencesFile(), storedBefore);
}

VANTOREL_TEST(ScanLossTest)
