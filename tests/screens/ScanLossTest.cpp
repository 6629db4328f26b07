#include "ScanLossTest.h"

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
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

// A scan or refresh is finished only when it reached the exchange: one during which the
// exchange stops answering, and which ends without it answering again, fails with the loss's
// text, keeps no result and stores nothing over the stored snapshots. One dropped connection
// among answers is ridden out as before.

using namespace std::chrono_literals;
using vantorel::test::kScanTimeoutMs;

namespace {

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
    if (name == QLatin1String("holdings"))
        return contractScan(HoldingsFixture::makeModel(), &FuturesDataModel::scanData, &FuturesDataModel::filteredSymbols);
    if (name == QLatin1String("funding rate")) {
        FundingRateDataModel::Options options;
        options.client = testClient();
        options.refreshInterval = 1h;
        return contractScan(vantorel::makeModel<FundingRateDataModel>(options), &FundingRateDataModel::scanFundingRates,
                            &FundingRateDataModel::abnormalFundingRates);
    }
    if (name == QLatin1String("buying opportunity")) {
        BuyingOpportunityInlineDataModel::Options options;
        options.client = testClient();
        return contractScan(vantorel::makeModel<BuyingOpportunityInlineDataModel>(options),
                            &BuyingOpportunityInlineDataModel::scanBuyingOpportunities,
                            &BuyingOpportunityInlineDataModel::opportunities);
    }
    MarketOverviewDataModel::Options options;
    options.client = testClient();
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
    for (const LocalExchange::RecordedRequest &request : testExchange().requests())
        count += request.status == 0 ? 1 : 0;
    return count;
}

} // namespace

void ScanLossTest::init()
{
    vantorel::test::clearPreferences();
    testExchange().clearFaults();
    testExchange().clearRequests();
}

void ScanLossTest::cleanup()
{
    // Silent replies are let go, so the exchange's threads end.
    testExchange().clearFaults();
    WAIT_FOR_WORKERS();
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
            answeredBeforeLoss = int(testExchange().requests().size());
            testExchange().setFault("*", gone);
        });
    } else {
        answeredBeforeLoss = 20;
        gone.after = answeredBeforeLoss;
        testExchange().setFault("*", gone);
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
    // after its second unanswered request, the overview once the requests its slots held, and
    // at most one more round of them, went unanswered.
    const int afterLoss = int(testExchange().requests().size()) - answeredBeforeLoss;
    const int bound = scan == QLatin1String("market overview")
                          ? 2 * MarketOverviewDataModel::Options().maxConcurrentRequests
                          : vantorel::ScanRun::kUnansweredToGiveUp;
    QVERIFY2(afterLoss >= vantorel::ScanRun::kUnansweredToGiveUp && afterLoss <= bound,
             qPrintable(QStringLiteral("%1 requests after the loss").arg(afterLoss)));
}

void ScanLossTest::oneDroppedRequestIsRiddenOut_data()
{
    QTest::addColumn<QString>("scan");
    // The path whose next request loses its connection.
    QTest::addColumn<QString>("path");
    QTest::newRow("holdings") << "holdings" << "/fapi/v1/ticker/24hr";
    QTest::newRow("funding rate") << "funding rate" << "/fapi/v1/ticker/24hr";
    QTest::newRow("buying opportunity") << "buying opportunity" << "/fapi/v1/ticker/24hr";
    // The overview asks for its tickers once, and tries a contract's funding rate twice.
    QTest::newRow("market overview") << "market overview" << "/fapi/v1/premiumIndex";
}

void ScanLossTest::oneDroppedRequestIsRiddenOut()
{
    QFETCH(QString, scan);
    QFETCH(QString, path);
    storeSnapshots();
    const QByteArray storedBefore = preferencesFile();
    LocalExchange::Fault once;
    once.drop = true;
    once.times = 1;
    testExchange().setFault(path.toStdString(), once);

    ConsoleCapture console;
    ScanUnderTest under = scanNamed(scan, console);
    QVERIFY(under.runToEnd());
    const QString failure = under.failure();
    console.restore();

    QCOMPARE(unansweredRequests(), 1);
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

VANTOREL_TEST(ScanLossTest)
