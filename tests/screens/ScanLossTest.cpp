#include "ScanLossTest.h"

#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "runtime/ScanRun.h"
#include "runtime/SnapshotCache.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/funding_rate/FundingRateDataModel.h"
#include "screens/holdings/FuturesDataModel.h"
#include "screens/holdings/HoldingsCacheManager.h"
#include "screens/market_overview/MarketOverviewCacheManager.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "support/ConsoleCapture.h"
#include "support/HoldingsFixture.h"
#include "support/LocalExchange.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/SyntheticMarket.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A scan or refresh is finished only when it reached the exchange and could test most of its
// contracts. One during which the exchange stops answering (a request sent twice without a
// reply) fails with the loss's text, keeps no result and stores nothing over the stored
// snapshots; so does one in which most requests of a kind that decides the matches got no
// usable reply (an error status, a body that does not decode, an empty list). A dropped
// request is sent again at once, so single drops anywhere are ridden out with no other request
// added, and a few contracts without data are left out of a result that stands.

using namespace std::chrono_literals;
using vantorel::test::kScanTimeoutMs;

namespace {

// Each test has an exchange of its own, so that requests a previous test's run still had on
// their way cannot land in the next test's counts or fault budgets. A small market: every
// planted case is there, and a scan walks it quickly.
std::unique_ptr<LocalExchange> g_exchange;
constexpr int kContracts = 80;

LocalExchange &exchange()
{
    return *g_exchange;
}

std::shared_ptr<BinanceAPI> exchangeClient()
{
    return std::make_shared<BinanceAPI>(g_exchange->baseURL());
}

const QString kDropped = QStringLiteral("The network connection was lost.");
const QString kTimedOut = QStringLiteral("The request timed out.");

// The scan of one screen, as the tests drive and read it.
struct ScanUnderTest
{
    std::shared_ptr<QObject> model;
    // Starts the scan and waits for its end.
    std::function<bool()> runToEnd;
    // Calls `action` once, when the scan has published its first match; empty for the
    // market overview, which publishes only at its end.
    std::function<void(std::function<void()> action)> onFirstMatch;
    std::function<bool()> hasInitialData;
    std::function<size_t()> resultCount;
    // The failure's text as the scan publishes it.
    std::function<QString()> failure;
};

template <typename Model, typename Start, typename Count>
ScanUnderTest contractScan(std::shared_ptr<Model> model, Start start, Count count)
{
    Model *m = model.get();
    ScanUnderTest scan;
    scan.model = model;
    scan.runToEnd = [m, start] {
        QSignalSpy ended(m, &Model::scanEnded);
        (m->*start)();
        return ended.wait(kScanTimeoutMs);
    };
    scan.onFirstMatch = [m, count](std::function<void()> action) {
        auto done = std::make_shared<bool>(false);
        QObject::connect(m, &Model::changed, m, [m, count, action, done] {
            if (!*done && (m->*count)().size() > 0) {
                *done = true;
                action();
            }
        });
    };
    scan.hasInitialData = [m] { return m->hasInitialData(); };
    scan.resultCount = [m, count] { return (m->*count)().size(); };
    scan.failure = [m] { return m->errorMessage(); };
    return scan;
}

// A new model of the test exchange for the scan named `name`; the market overview's failure
// is its console line, read from `console`.
ScanUnderTest scanNamed(const QString &name, ConsoleCapture &console)
{
    if (name == QLatin1String("holdings")) {
        FuturesDataModel::Options options;
        options.client = exchangeClient();
        options.refreshInterval = 1h;
        return contractScan(vantorel::makeModel<FuturesDataModel>(options), &FuturesDataModel::scanData,
                            &FuturesDataModel::filteredSymbols);
    }
    if (name == QLatin1String("funding rate")) {
        FundingRateDataModel::Options options;
        options.client = exchangeClient();
        options.refreshInterval = 1h;
        return contractScan(vantorel::makeModel<FundingRateDataModel>(options), &FundingRateDataModel::scanFundingRates,
                            &FundingRateDataModel::abnormalFundingRates);
    }
    if (name == QLatin1String("buying opportunity")) {
        BuyingOpportunityInlineDataModel::Options options;
        options.client = exchangeClient();
        return contractScan(vantorel::makeModel<BuyingOpportunityInlineDataModel>(options),
                            &BuyingOpportunityInlineDataModel::scanBuyingOpportunities,
                            &BuyingOpportunityInlineDataModel::opportunities);
    }
    MarketOverviewDataModel::Options options;
    options.client = exchangeClient();
    auto model = vantorel::makeModel<MarketOverviewDataModel>(options);
    MarketOverviewDataModel *m = model.get();
    ScanUnderTest scan;
    scan.model = model;
    scan.runToEnd = [m] {
        QSignalSpy ended(m, &MarketOverviewDataModel::refreshEnded);
        m->fetchMarketData();
        return ended.wait(kScanTimeoutMs);
    };
    scan.hasInitialData = [m] { return m->hasInitialData(); };
    scan.resultCount = [m] { return m->highVolumeContracts().size() + m->topDailyGainers().size(); };
    scan.failure = [&console] {
        const QString prefix = QStringLiteral("获取市场数据失败: ");
        for (const QString &line : console.lines()) {
            if (line.startsWith(prefix))
                return line;
        }
        return QString();
    };
    return scan;
}

QString failurePrefixOf(const QString &scan)
{
    if (scan == QLatin1String("buying opportunity"))
        return QStringLiteral("扫描失败: ");
    if (scan == QLatin1String("market overview"))
        return QStringLiteral("获取市场数据失败: ");
    return QStringLiteral("错误: ");
}

// A holdings and a market overview snapshot, stored as a finished scan would have left them.
void storeSnapshots()
{
    const vantorel::SnapshotTime now = vantorel::systemNow();
    HoldingsCacheManager().saveCache(HoldingsCache{{HoldingsFixture::row("STOREDUSDT", "0.5")}, now});
    MarketOverviewCacheManager().saveCache(MarketOverviewCache{{}, {}, 1, 0, 1, now});
}

QByteArray preferencesFile()
{
    QFile file(vantorel::SnapshotStore::fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int unansweredRequests()
{
    int count = 0;
    for (const LocalExchange::RecordedRequest &request : exchange().requests())
        count += request.status == 0 ? 1 : 0;
    return count;
}

int answeredRequests()
{
    return int(exchange().requests().size()) - unansweredRequests();
}

int requestsOf(const QString &path)
{
    return exchange().requestCount(path.toStdString());
}

// The last contract the scan named `scan` walks: the last trading perpetual, without those
// holding "USDC" where the scan leaves them out.
std::string lastContractOf(const QString &scan)
{
    const bool keepsUsdc = scan == QLatin1String("funding rate");
    std::string last;
    for (const SyntheticContract *contract : exchange().market().tradingPerpetuals()) {
        if (keepsUsdc || contract->symbol.find("USDC") == std::string::npos)
            last = contract->symbol;
    }
    return last;
}

// The requests a scan sends to the exchange without faults, counted once per scan.
int requestsOfCleanRun(const QString &scan)
{
    static std::map<QString, int> counted;
    const auto known = counted.find(scan);
    if (known != counted.end())
        return known->second;
    exchange().clearRequests();
    ConsoleCapture console;
    ScanUnderTest under = scanNamed(scan, console);
    if (!under.runToEnd() || !under.failure().isEmpty())
        return -1;
    const int requests = int(exchange().requests().size());
    exchange().clearRequests();
    counted.emplace(scan, requests);
    return requests;
}

} // namespace

void ScanLossTest::init()
{
    vantorel::test::clearPreferences();
    g_exchange = std::make_unique<LocalExchange>(LocalExchange::Options{.contracts = kContracts});
}

void ScanLossTest::cleanup()
{
    // Silent replies are let go, so the exchange's threads end.
    exchange().clearFaults();
    WAIT_FOR_WORKERS();
    g_exchange.reset();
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

void ScanLossTest::droppedRequestsAreSentAgain_data()
{
    QTest::addColumn<QString>("scan");
    // Each path loses the connection of its next request (with " last": of the scan's last
    // contract), once.
    QTest::addColumn<QStringList>("drops");
    const QString tickers = QStringLiteral("/fapi/v1/ticker/24hr");
    const QString list = QStringLiteral("/fapi/v1/exchangeInfo");
    for (const char *scan : {"holdings", "funding rate", "buying opportunity"}) {
        const QString name = QString::fromLatin1(scan);
        QTest::addRow("%s, the contract list", scan) << name << QStringList{list};
        QTest::addRow("%s, the first ticker", scan) << name << QStringList{tickers};
        QTest::addRow("%s, the last contract's ticker", scan) << name << QStringList{tickers + QStringLiteral(" last")};
    }
    // The two requests that complete the holdings scan's first match, one right after the other.
    QTest::newRow("holdings, two drops back to back")
        << "holdings"
        << QStringList{QStringLiteral("/fapi/v1/premiumIndex"), QStringLiteral("/futures/data/topLongShortAccountRatio")};
    QTest::newRow("holdings, a drop on every kind of request")
        << "holdings"
        << QStringList{list, tickers, QString::fromStdString(HoldingsFixture::kPositionRatio),
                       QStringLiteral("/fapi/v1/premiumIndex"), QStringLiteral("/futures/data/topLongShortAccountRatio")};
    QTest::newRow("buying opportunity, the first klines") << "buying opportunity" << QStringList{"/fapi/v1/klines"};
    QTest::newRow("market overview, the contract list") << "market overview" << QStringList{list};
    QTest::newRow("market overview, all tickers") << "market overview" << QStringList{tickers};
    // Requests that run side by side.
    QTest::newRow("market overview, two drops side by side")
        << "market overview" << QStringList{QStringLiteral("/fapi/v1/premiumIndex"), QStringLiteral("/fapi/v1/klines")};
}

void ScanLossTest::droppedRequestsAreSentAgain()
{
    QFETCH(QString, scan);
    QFETCH(QStringList, drops);
    const int cleanRequests = requestsOfCleanRun(scan);
    QVERIFY2(cleanRequests > 0, "the scan completes without faults");
    storeSnapshots();
    const QByteArray storedBefore = preferencesFile();
    for (const QString &drop : drops) {
        const QStringList parts = drop.split(QLatin1Char(' '));
        LocalExchange::Fault once;
        once.drop = true;
        once.times = 1;
        if (parts.size() > 1)
            once.symbol = lastContractOf(scan);
        exchange().setFault(parts[0].toStdString(), once);
    }

    ConsoleCapture console;
    ScanUnderTest under = scanNamed(scan, console);
    QVERIFY(under.runToEnd());
    const QString failure = under.failure();
    console.restore();

    // Each drop happened, and its request went again: no other request was added.
    QCOMPARE(unansweredRequests(), int(drops.size()));
    QCOMPARE(answeredRequests(), cleanRequests);
    QCOMPARE(failure, QString());
    QVERIFY(under.hasInitialData());
    QVERIFY(under.resultCount() > 0);
    if (scan == QLatin1String("holdings")) {
        const std::optional<HoldingsCache> stored = HoldingsCacheManager().loadCache();
        QVERIFY(stored);
        QCOMPARE(stored->filteredSymbols.size(), under.resultCount());
        QVERIFY(stored->filteredSymbols.front().symbol != "STOREDUSDT");
    } else if (scan == QLatin1String("market overview")) {
        const std::optional<MarketOverviewCache> stored = MarketOverviewCacheManager().loadCache();
        QVERIFY(stored);
        QVERIFY(stored->totalContractsCount > 1);
    } else {
        QCOMPARE(preferencesFile(), storedBefore);
    }
}

void ScanLossTest::endpointWithoutUsableReply_data()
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
    const QString failed = QStringLiteral("*");
    const QString noData = QStringLiteral("没有可用数据");

    // Every request of a kind that decides the matches unusable.
    QTest::newRow("holdings, position ratio 503") << "holdings" << ratio << "status=503" << "503";
    QTest::newRow("holdings, position ratio malformed") << "holdings" << ratio << "body=malformed" << failed;
    QTest::newRow("holdings, position ratio empty") << "holdings" << ratio << "body=empty-array" << noData;
    QTest::newRow("holdings, tickers 500") << "holdings" << tickers << "status=500" << "500";
    QTest::newRow("funding rate, premium index 503") << "funding rate" << premium << "status=503" << "503";
    QTest::newRow("funding rate, tickers truncated") << "funding rate" << tickers << "body=truncated" << failed;
    QTest::newRow("buying opportunity, klines 503") << "buying opportunity" << klines << "status=503"
                                                    << "API错误: 503";
    QTest::newRow("buying opportunity, klines empty") << "buying opportunity" << klines << "body=empty-array"
                                                      << noData;
    QTest::newRow("buying opportunity, tickers 503") << "buying opportunity" << tickers << "status=503" << "503";
    // All but one: a single usable reply does not carry the rest.
    for (const char *scan : {"holdings", "funding rate", "buying opportunity"})
        QTest::addRow("%s, tickers 503 after the first", scan) << scan << tickers << "status=503,after=1" << "503";
    QTest::newRow("holdings, position ratios 503 after the first")
        << "holdings" << ratio << "status=503,after=1" << "503";
    // The overview: its one ticker list, its funding rates and its daily candles.
    QTest::newRow("market overview, all tickers empty") << "market overview" << tickers << "body=empty-array"
                                                        << noData;
    QTest::newRow("market overview, funding rates 503") << "market overview" << premium << "status=503"
                                                        << "API错误: 503";
    QTest::newRow("market overview, daily klines 503") << "market overview" << klines << "status=503"
                                                       << "日线K线API错误: 503";
    QTest::newRow("market overview, daily klines empty") << "market overview" << klines << "body=empty-array"
                                                         << failed;

    // Requests that only enrich a match leave their placeholder; a minority of failures of a
    // deciding kind leave their contracts out; pauses are waited out. The scan completes.
    QTest::newRow("holdings, funding 503") << "holdings" << premium << "status=503" << "";
    QTest::newRow("holdings, account ratio 503") << "holdings" << "/futures/data/topLongShortAccountRatio"
                                                 << "status=503" << "";
    QTest::newRow("buying opportunity, funding 503") << "buying opportunity" << premium << "status=503" << "";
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
    QTest::newRow("holdings, a ticker answered 429") << "holdings" << tickers << "status=429,retry-after=1,times=1"
                                                     << "";
    QTest::newRow("funding rate, a premium index answered 418")
        << "funding rate" << premium << "status=418,retry-after=1,times=1" << "";
}

void ScanLossTest::endpointWithoutUsableReply()
{
    QFETCH(QString, scan);
    QFETCH(QString, path);
    QFETCH(QString, fault);
    QFETCH(QString, failureEnd);
    storeSnapshots();
    const QByteArray storedBefore = preferencesFile();
    // The fault as the local exchange's program takes it.
    const std::optional<LocalExchange::Fault> injected = LocalExchange::parseFault(fault.toStdString());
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
    for (const LocalExchange::RecordedRequest &request : exchange().requests())
        refused += request.path == path.toStdString() && request.status != 200 ? 1 : 0;
    QVERIFY(requestsOf(path) > 0);
    QVERIFY(injected->status == 0 || refused > 0);
    if (injected->status != 0 && injected->times > 0)
        QCOMPARE(refused, injected->times);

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
    QVERIFY2(failure.startsWith(prefix) && failure.size() > prefix.size(), qPrintable(failure));
    if (failureEnd != QLatin1String("*"))
        QVERIFY2(failure.endsWith(failureEnd), qPrintable(failure));
    QVERIFY(!under.hasInitialData());
    QCOMPARE(under.resultCount(), size_t(0));
    QCOMPARE(preferencesFile(), storedBefore);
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
