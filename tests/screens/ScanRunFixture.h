#pragma once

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

// What the scan-loss, scan-drop and scan-reply tests share. A scan or refresh is finished only when it
// reached the exchange and could test most of its contracts. One during which the exchange
// stops answering (a request sent twice without a reply) fails with the loss's text, keeps no
// result and stores nothing over the stored snapshots; so does one in which most requests of a
// kind that decides the matches got no usable reply (an error status, a body that does not
// decode, an empty list). A dropped request is sent again at once, so single drops anywhere
// are ridden out with no other request added, and a few contracts without data are left out
// of a result that stands.

namespace ScanRunFixture {

using namespace std::chrono_literals;
using vantorel::test::kScanTimeoutMs;

// Each test has an exchange of its own, so that requests a previous test's run still had on
// their way cannot land in the next test's counts or fault budgets. A small market: every
// planted case is there, and a scan walks it quickly.
inline std::unique_ptr<LocalExchange> g_exchange;
inline constexpr int kContracts = 80;

inline LocalExchange &exchange()
{
    return *g_exchange;
}

inline std::shared_ptr<BinanceAPI> exchangeClient()
{
    return std::make_shared<BinanceAPI>(g_exchange->baseURL());
}

inline const QString kDropped = QStringLiteral("The network connection was lost.");
inline const QString kTimedOut = QStringLiteral("The request timed out.");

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

// A new model of the test exchange made with `options`, scanned by `start`, its matches read
// by `count`.
template <typename Model, typename Start, typename Count>
inline ScanUnderTest contractScan(typename Model::Options options, Start start, Count count)
{
    options.client = exchangeClient();
    std::shared_ptr<Model> model = vantorel::makeModel<Model>(options);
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
inline ScanUnderTest scanNamed(const QString &name, ConsoleCapture &console)
{
    // The scan is the test's to start; no timed refresh comes in between.
    vantorel::RefreshingModelOptions hourly;
    hourly.refreshInterval = 1h;
    if (name == QLatin1String("holdings")) {
        return contractScan<FuturesDataModel>(hourly, &FuturesDataModel::scanData,
                                              &FuturesDataModel::filteredSymbols);
    }
    if (name == QLatin1String("funding rate")) {
        return contractScan<FundingRateDataModel>(hourly, &FundingRateDataModel::scanFundingRates,
                                                  &FundingRateDataModel::abnormalFundingRates);
    }
    if (name == QLatin1String("buying opportunity")) {
        return contractScan<BuyingOpportunityInlineDataModel>(
            {}, &BuyingOpportunityInlineDataModel::scanBuyingOpportunities,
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

inline QString failurePrefixOf(const QString &scan)
{
    if (scan == QLatin1String("buying opportunity"))
        return QStringLiteral("扫描失败: ");
    if (scan == QLatin1String("market overview"))
        return QStringLiteral("获取市场数据失败: ");
    return QStringLiteral("错误: ");
}

// A holdings and a market overview snapshot, stored as a finished scan would have left them.
inline void storeSnapshots()
{
    const vantorel::SnapshotTime now = vantorel::systemNow();
    HoldingsCacheManager().saveCache(HoldingsCache{{HoldingsFixture::row("STOREDUSDT", "0.5")}, now});
    MarketOverviewCacheManager().saveCache(MarketOverviewCache{{}, {}, 1, 0, 1, now});
}

inline QByteArray preferencesFile()
{
    QFile file(vantorel::SnapshotStore::fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline int unansweredRequests()
{
    int count = 0;
    for (const LocalExchange::RecordedRequest &request : exchange().requests())
        count += request.status == 0 ? 1 : 0;
    return count;
}

inline int answeredRequests()
{
    return int(exchange().requests().size()) - unansweredRequests();
}

inline int requestsOf(const QString &path)
{
    return exchange().requestCount(path.toStdString());
}

// The last contract the scan named `scan` walks: the last trading perpetual, without those
// holding "USDC" where the scan leaves them out.
inline std::string lastContractOf(const QString &scan)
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
inline int requestsOfCleanRun(const QString &scan)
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

// A new exchange for the test about to run, and the preferences cleared.
inline void startTest()
{
    vantorel::test::clearPreferences();
    g_exchange = std::make_unique<LocalExchange>(LocalExchange::Options{.contracts = kContracts});
}

// Lets go of the test's exchange once its requests have ended.
inline void endTest()
{
    // Silent replies are let go, so the exchange's threads end.
    exchange().clearFaults();
    WAIT_FOR_WORKERS();
    g_exchange.reset();
}

} // namespace ScanRunFixture
