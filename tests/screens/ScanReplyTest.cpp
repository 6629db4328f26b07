/*
 * Runs each scan against the local exchange with one fault set on one endpoint path, then checks
 * that the fault was actually met and how the run ended. Each data row pairs a scan, a path, a
 * fault string in the local exchange's own syntax, and the expected end of the failure text. An
 * empty end means the run must complete and keep its result. Every row starts from a new exchange
 * and cleared preferences. Snapshots are stored before the run so that any write over them shows
 * as a change in the preferences file's bytes.
 */
#include "ScanReplyTest.h"

#include "ScanRunFixture.h"

#include <QTest>

using namespace ScanRunFixture;

void ScanReplyTest::init()
{
    // A new exchange per row, so requests still in flight from the previous row cannot land in
    // this row's counts or fault budgets.
    startTest();
}

void ScanReplyTest::cleanup()
{
    // Faults are cleared before the exchange is released, so held replies are let go and the
    // workers can end.
    endTest();
}

// Rows are grouped into two sets. The first lists faults that must fail the run with the given
// text end. The second lists faults the run must ride out, ending with an empty failure end.
void ScanReplyTest::endpointWithoutUsableReply_data()
{
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fault");
    // The end of the failure text ("*": any text); empty: the scan completes and stores its
    // result.
    QTest::addColumn<QString>("failureEnd");
    const QString ratio = QString::fromStdString(HoldingsFixture::kPositionRatio);
    const QString tickers = QStringLiteral("/fapi/v1/ticker/24hr");
    const QString premium = QStringLiteral("/fapi/v1/premiumIndex");
    const QString klines = QStringLiteral("/fapi/v1/klines");
    // Used as failureEnd, "*" means only the scan's prefix and some text after it are checked.
    // This suits faults whose wording comes from decoding rather than from a status.
    const QString failed = QStringLiteral("*");
    const QString noData = QStringLiteral("没有可用数据");

    // Every request of a kind that decides the matches unusable.
    QTest::newRow("holdings, position ratio 503") << "holdings" << ratio << "status=503" << "503";
    // A malformed body fails on decoding, so the end is whatever the decoder reports; any text is
    // accepted.
    QTest::newRow("holdings, position ratio malformed") << "holdings" << ratio << "body=malformed" << failed;
    QTest::newRow("holdings, position ratio empty") << "holdings" << ratio << "body=empty-array" << noData;
    QTest::newRow("holdings, tickers 500") << "holdings" << tickers << "status=500" << "500";
    QTest::newRow("funding rate, premium index 503") << "funding rate" << premium << "status=503" << "503";
    QTest::newRow("funding rate, tickers truncated") << "funding rate" << tickers << "body=truncated" << failed;
    // Candle rows check the full error text with its status, while ticker rows check only that the
    // text ends in the status number.
    QTest::newRow("buying opportunity, klines 503") << "buying opportunity" << klines << "status=503"
                                                    << "API错误: 503";
    QTest::newRow("buying opportunity, klines empty") << "buying opportunity" << klines << "body=empty-array"
                                                      << noData;
    QTest::newRow("buying opportunity, tickers 503") << "buying opportunity" << tickers << "status=503" << "503";
    // All but one: a single usable reply does not carry the rest.
    for (const char *scan : {"holdings", "funding rate", "buying opportunity"})
        QTest::addRow("%s, tickers 503 after the first", scan) << scan << tickers << "status=503,after=1" << "503";
    // With after=1, the first position-ratio request is answered and every later one gets 503. One
    // usable reply does not save the run.
    QTest::newRow("holdings, position ratios 503 after the first")
        << "holdings" << ratio << "status=503,after=1" << "503";
    // The overview: its one ticker list, its funding rates and its daily candles.
    QTest::newRow("market overview, all tickers empty") << "market overview" << tickers << "body=empty-array"
                                                        << noData;
    QTest::newRow("market overview, funding rates 503") << "market overview" << premium << "status=503"
                                                        << "API错误: 503";
    QTest::newRow("market overview, daily klines 503") << "market overview" << klines << "status=503"
                                                       << "日线K线API错误: 503";
    // Empty daily candles fail the overview with a text that is not fixed here, so any end is
    // accepted.
    QTest::newRow("market overview, daily klines empty") << "market overview" << klines << "body=empty-array"
                                                         << failed;

    // Requests that only enrich a match leave their placeholder; a minority of failures of a
    // deciding kind leave their contracts out; pauses are waited out. The scan completes.
    QTest::newRow("holdings, funding 503") << "holdings" << premium << "status=503" << "";
    QTest::newRow("holdings, account ratio 503") << "holdings" << "/futures/data/topLongShortAccountRatio"
                                                 << "status=503" << "";
    QTest::newRow("buying opportunity, funding 503") << "buying opportunity" << premium << "status=503" << "";
    // times=3 limits the fault to three requests of the path. Those contracts are left out, and
    // the rest still make a result; the 400 row checks that a client-error status is treated the
    // same way.
    QTest::newRow("holdings, three position ratios 500") << "holdings" << ratio << "status=500,times=3" << "";
    QTest::newRow("holdings, three position ratios 400") << "holdings" << ratio << "status=400,times=3" << "";
    QTest::newRow("holdings, three position ratios empty") << "holdings" << ratio << "body=empty-array,times=3"
                                                           << "";
    QTest::newRow("funding rate, three tickers malformed") << "funding rate" << tickers << "body=malformed,times=3"
                                                           << "";
    for (const char *scan : {"holdings", "funding rate", "buying opportunity"})
        QTest::addRow("%s, a third of the tickers 503", scan) << scan << tickers << "status=503,times=24" << "";
    QTest::newRow("buying opportunity, a few klines empty") << "buying opportunity" << klines
                                                            << "body=empty-array,times=4" << "";
    QTest::newRow("market overview, a few funding rates 503") << "market overview" << premium
                                                              << "status=503,times=10" << "";
    QTest::newRow("market overview, a few daily klines empty") << "market overview" << klines
                                                               << "body=empty-array,times=10" << "";
    // A 429 with a one-second retry-after, sent once: the scan waits out the pause and asks again,
    // so the run still completes.
    QTest::newRow("holdings, a ticker answered 429") << "holdings" << tickers << "status=429,retry-after=1,times=1"
                                                     << "";
    QTest::newRow("funding rate, a premium index answered 418")
        << "funding rate" << premium << "status=418,retry-after=1,times=1" << "";
}


// Sets the row's fault, runs the scan to its end, then checks first that the fault took effect and
// then either the completed result or the failure.
void ScanReplyTest::endpointWithoutUsableReply()
{
    QFETCH(QString, scan);
    QFETCH(QString, path);
    QFETCH(QString, fault);
    QFETCH(QString, failureEnd);
    storeSnapshots();
    const QByteArray storedBefore = preferencesFile();
    // The fault as the local exchange's program takes it.
    const std::optional<LocalExchange::Fault> injected = LocalExchange::parseFault(fault.toStdString());
    // An empty optional means the row's fault string did not parse; the row fails and shows that
    // string.
    QVERIFY2(injected, qPrintable(fault));
    exchange().setFault(path.toStdString(), *injected);

    ConsoleCapture console;
    ScanUnderTest under = scanNamed(scan, console);
    QVERIFY(under.runToEnd());
    const QString failure = under.failure();
    console.restore();
    // The fault was met: the path was asked, and a status fault refused some of its requests,
    // as many as it was set for.
    int refused = 0;
    // A request counts as refused when its path matches and its recorded status is anything but
    // 200.
    for (const LocalExchange::RecordedRequest &request : exchange().requests())
        refused += request.path == path.toStdString() && request.status != 200 ? 1 : 0;
    QVERIFY(requestsOf(path) > 0);
    // A status of 0 marks a body-only fault such as malformed or empty-array; for those, only the
    // check that the path was asked applies.
    QVERIFY(injected->status == 0 || refused > 0);
    // With a budget, the refusals must match it exactly. For example, "status=500,times=3" must
    // show exactly three refused requests: the budget was spent and nothing beyond it was refused.
    if (injected->status != 0 && injected->times > 0)
        QCOMPARE(refused, injected->times);

    // Only holdings and the market overview write a snapshot when they complete. The file must
    // therefore change for those two, and stay byte for byte the same for funding rate and buying
    // opportunity.
    const bool storesResults = scan == QLatin1String("holdings") || scan == QLatin1String("market overview");
    if (failureEnd.isEmpty()) {
        QCOMPARE(failure, QString());
        QVERIFY(under.hasInitialData());
        QVERIFY(under.resultCount() > 0);
        QCOMPARE(preferencesFile() != storedBefore, storesResults);
        return;
    }
    // Failed with the kind's last error, no result and the stored snapshots as they were.
    const QString prefix = failurePrefixOf(scan);
    // The failure must start with the scan's prefix and carry text after it, so a bare prefix does
    // not pass.
    QVERIFY2(failure.startsWith(prefix) && failure.size() > prefix.size(), qPrintable(failure));
    if (failureEnd != QLatin1String("*"))
        QVERIFY2(failure.endsWith(failureEnd), qPrintable(failure));
    QVERIFY(!under.hasInitialData());
    QCOMPARE(under.resultCount(), size_t(0));
    QCOMPARE(preferencesFile(), storedBefore);
}

// Registers the test class with the project's test runner.
VANTOREL_TEST(ScanReplyTest)
