/*
 * Tests FuturesDataModel's holdings scan against the local test exchange: which contracts it
 * keeps, the order and shape of its requests, placeholders for failed requests, and failures. It
 * also covers the snapshot saved through HoldingsCacheManager into QSettings, rate-limit pauses,
 * sorting and the auto-refresh timer. Helpers in the anonymous namespace do the shared work: they
 * build the expected rows from the exchange's expectations, build the scan list of trading
 * perpetuals without USDC symbols, build faults, and run a scan until scanEnded. init clears
 * stored preferences, faults and recorded requests, so each case starts with no saved snapshot.
 * Cases that read console output capture it and restore the console before asserting.
 */
#include "FuturesDataModelTest.h"

#include "core/Decimal.h"
#include "support/HoldingsFixture.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"
#include "screens/holdings/FuturesDataModel.h"
#include "screens/holdings/HoldingsCacheManager.h"
#include "support/ConsoleCapture.h"
#include "support/PreferencesFileFault.h"
#include "runtime/ModelTask.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>

using namespace std::chrono_literals;
using namespace HoldingsFixture;
using vantorel::test::kScanTimeoutMs;
using Planted = LocalExchange::Planted;

namespace {

const std::string kTicker = "/fapi/v1/ticker/24hr";
const std::string kPremiumIndex = "/fapi/v1/premiumIndex";
const std::string kAccountRatio = "/futures/data/topLongShortAccountRatio";

// The spy is created before scanData so no scanEnded is missed. The function returns false if the
// scan has not ended within kScanTimeoutMs.
bool runScan(FuturesDataModel &model)
{
    QSignalSpy ended(&model, &FuturesDataModel::scanEnded);
    model.scanData();
    return ended.wait(kScanTimeoutMs);
}

// Copies each expected holdings row, field by field, into a SymbolData, keeping the exchange's
// order; the model's unsorted result is compared in that order.
std::vector<SymbolData> expectedRows()
{
    std::vector<SymbolData> rows;
    for (const ExpectedHoldingsRow &row : testExchange().expectations().holdings()) {
        rows.push_back({row.symbol, row.longShortRatio, row.longAccount, row.shortAccount, row.priceChangePercent,
                        row.fundingRate, row.accountLongShortRatio, row.accountLongAccount, row.accountShortAccount});
    }
    return rows;
}

// The contracts a scan asks about: trading perpetuals in the market's order, leaving out any
// symbol that contains USDC.
std::vector<std::string> scanList()
{
    std::vector<std::string> symbols;
    for (const SyntheticContract *contract : testExchange().market().tradingPerpetuals()) {
        if (contract->symbol.find("USDC") == std::string::npos)
            symbols.push_back(contract->symbol);
    }
    return symbols;
}

// Returns a pointer into rows, valid only while rows lives unchanged, or null if no row has the
// symbol.
const SymbolData *findRow(const std::vector<SymbolData> &rows, const std::string &symbol)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const SymbolData &row) { return row.symbol == symbol; });
    return it == rows.end() ? nullptr : &*it;
}

// Reads the raw stored value, so a case can tell whether a failed scan left the saved snapshot
// byte for byte as it was.
QVariant storedSnapshot()
{
    return QSettings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel")).value(QStringLiteral("HoldingsCache"));
}

// A ratio that cannot be parsed counts as 0. The comparison is strict, so equal neighbours count
// as sorted in either direction.
bool sortedBy(const std::vector<SymbolData> &rows, bool ascending)
{
    return std::is_sorted(rows.begin(), rows.end(), [ascending](const SymbolData &a, const SymbolData &b) {
        const double ka = vantorel::parseDecimal(a.longShortRatio).value_or(0);
        const double kb = vantorel::parseDecimal(b.longShortRatio).value_or(0);
        return ascending ? ka < kb : ka > kb;
    });
}

// The program's locale and time zone for one test, restored when it ends.
class LocaleAndZone
{
public:
    // m_locale is default-constructed before the body runs, so it holds the previous default
    // locale; m_zone holds TZ as it was, and is null if TZ was unset.
    LocaleAndZone(const QString &locale, const QByteArray &zone) : m_zone(qgetenv("TZ"))
    {
        QLocale::setDefault(QLocale(locale));
        qputenv("TZ", zone);
    }
    ~LocaleAndZone()
    {
        QLocale::setDefault(m_locale);
        // A null saved value means TZ was unset before, so it is removed rather than set to an
        // empty string.
        if (m_zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zone);
    }

private:
    QLocale m_locale;
    QByteArray m_zone;
};

// Builds a fault that answers with status, optionally for a single symbol and a number of times.
// The defaults are an empty symbol and -1 times; the rate-limit case passes 1 to refuse once.
LocalExchange::Fault faultOf(int status, const std::string &symbol = {}, int times = -1)
{
    LocalExchange::Fault fault;
    fault.status = status;
    fault.symbol = symbol;
    fault.times = times;
    return fault;
}

} // namespace

void FuturesDataModelTest::init()
{
    vantorel::test::clearPreferences();
    testExchange().clearFaults();
    testExchange().clearRequests();
}

void FuturesDataModelTest::cleanup()
{
    testExchange().clearFaults();
}

void FuturesDataModelTest::scanFindsTheExpectedRowsAndFinishes()
{
    auto model = makeModel();
    QSignalSpy ended(model.get(), &FuturesDataModel::scanEnded);
    model->scanData();
    // scanData marks the model as loading at once, before any contract is counted.
    QVERIFY(model->isLoading());
    QCOMPARE(model->scannedCount(), 0);
    QVERIFY(ended.wait(kScanTimeoutMs));

    const std::vector<SymbolData> expected = expectedRows();
    QVERIFY(expected.size() >= 3);
    // Symbols are compared first so a mismatch reads clearly, then whole rows with every field.
    QCOMPARE(symbolsOf(model->filteredSymbols()), symbolsOf(expected));
    QVERIFY(model->filteredSymbols() == expected);
    const int total = static_cast<int>(scanList().size());
    QCOMPARE(model->totalCount(), total);
    // Every contract in the scan list is counted, whether or not it is kept.
    QCOMPARE(model->scannedCount(), total);
    QCOMPARE(model->currentScannedSymbol(), QString());
    QVERIFY(!model->isLoading());
    QVERIFY(model->hasInitialData());
    QVERIFY(!model->lastUpdate().isEmpty());
    QCOMPARE(model->errorMessage(), QString());

    // The boundaries: turnover and ratio tests, and no "USDC" symbol at all.
    const auto &rows = model->filteredSymbols();
    QVERIFY(findRow(rows, Planted::kHoldingsTurnoverAt));
    QVERIFY(findRow(rows, Planted::kHoldingsRatioBelow));
    QVERIFY(!findRow(rows, Planted::kHoldingsTurnoverBelow));
    QVERIFY(!findRow(rows, Planted::kHoldingsRatioAt));
    QVERIFY(!findRow(rows, Planted::kUsdcPerpetual));

    // A finished scan saves exactly its result as the snapshot.
    const std::optional<HoldingsCache> snapshot = HoldingsCacheManager().loadCache();
    QVERIFY(snapshot);
    QVERIFY(snapshot->filteredSymbols == expected);
}

void FuturesDataModelTest::eachContractIsAskedInItsOrderAndNoFurther()
{
    auto model = makeModel();
    QVERIFY(runScan(*model));

    const std::vector<LocalExchange::RecordedRequest> requests = testExchange().requests();
    QVERIFY(!requests.empty());
    // The contract list is asked first; every later request is about a single contract.
    QCOMPARE(requests.front().path, std::string("/fapi/v1/exchangeInfo"));
    const std::vector<std::string> steps{kTicker, kPositionRatio, kPremiumIndex, kAccountRatio};
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> pathsBySymbol;
    // Requests are grouped by symbol from the second one on. A symbol that turns up again after
    // another contract has started fails the check.
    for (size_t i = 1; i < requests.size(); ++i) {
        const LocalExchange::RecordedRequest &request = requests[i];
        if (order.empty() || order.back() != request.symbol) {
            // One contract's requests come together, one contract after another.
            QVERIFY2(!pathsBySymbol.count(request.symbol), request.symbol.c_str());
            order.push_back(request.symbol);
        }
        pathsBySymbol[request.symbol].push_back(request.path);
    }
    QCOMPARE(order, scanList());
    for (const auto &[symbol, paths] : pathsBySymbol) {
        // Each contract's paths must be a prefix of the four steps, so a contract stopped at one
        // step is never asked the later ones.
        QVERIFY2(paths.size() <= steps.size() && std::equal(paths.begin(), paths.end(), steps.begin()), symbol.c_str());
    }
    // The turnover filter stops a contract after the ticker, and the ratio filter after the
    // position ratio; a kept contract goes through all four steps.
    QCOMPARE(pathsBySymbol[Planted::kHoldingsTurnoverBelow], std::vector<std::string>{kTicker});
    QCOMPARE(pathsBySymbol[Planted::kHoldingsRatioAt], (std::vector<std::string>{kTicker, kPositionRatio}));
    QCOMPARE(pathsBySymbol[Planted::kHoldingsTurnoverAt], steps);
    for (const LocalExchange::RecordedRequest &request : requests) {
        // Each position-ratio query asks for a single 5-minute value for its own symbol.
        if (request.path == kPositionRatio)
            QCOMPARE(request.query, "symbol=" + request.symbol + "&period=5m&limit=1");
    }
}

void FuturesDataModelTest::failedEnrichingRequestsLeavePlaceholders()
{
    // The premium index fails for one kept contract and the account ratio for another, so each
    // placeholder can be checked on its own row.
    testExchange().setFault(kPremiumIndex, faultOf(500, Planted::kHoldingsTurnoverAt));
    testExchange().setFault(kAccountRatio, faultOf(503, Planted::kHoldingsRatioBelow));
    auto model = makeModel();
    QVERIFY(runScan(*model));

    const SymbolData *noFunding = findRow(model->filteredSymbols(), Planted::kHoldingsTurnoverAt);
    QVERIFY(noFunding);
    // A failed funding request leaves the string 0, and a failed account ratio leaves N/A in all
    // three account fields. Each failure touches only its own fields, and no row is lost.
    QCOMPARE(noFunding->fundingRate, std::string("0"));
    QVERIFY(noFunding->accountLongShortRatio != "N/A");
    const SymbolData *noAccount = findRow(model->filteredSymbols(), Planted::kHoldingsRatioBelow);
    QVERIFY(noAccount);
    QCOMPARE(noAccount->accountLongShortRatio, std::string("N/A"));
    QCOMPARE(noAccount->accountLongAccount, std::string("N/A"));
    QCOMPARE(noAccount->accountShortAccount, std::string("N/A"));
    QVERIFY(noAccount->fundingRate != "0");
    QCOMPARE(model->filteredSymbols().size(), expectedRows().size());
}

void FuturesDataModelTest::failedContractListIsPublishedAndSavesNothing()
{
    // A snapshot saved before the scan, so the failed scan can be shown to leave it in place.
    const HoldingsCache earlier{{row("EARLIERUSDT", "0.5")}, vantorel::systemNow()};
    HoldingsCacheManager().saveCache(earlier);
    const QVariant storedBefore = storedSnapshot();

    testExchange().setFault("/fapi/v1/exchangeInfo", faultOf(500));
    auto model = makeModel();
    QVERIFY(runScan(*model));
    QVERIFY(model->errorMessage().startsWith(QStringLiteral("错误: ")));
    // Longer than the four-character prefix, so a reason follows it.
    QVERIFY(model->errorMessage().size() > 4);
    QVERIFY(!model->isLoading());
    QVERIFY(!model->hasInitialData());
    QVERIFY(model->filteredSymbols().empty());
    QCOMPARE(model->totalCount(), 0);
    QCOMPARE(model->currentScannedSymbol(), QString());
    QCOMPARE(storedSnapshot(), storedBefore);
}

void FuturesDataModelTest::snapshotThatCannotBeStoredIsReportedAndTheResultStays_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    // The expected reason names the snapshot file, or its lock file for the two lock faults.
    const QString path = vantorel::SnapshotStore::fileName();
    const QString lockNotAFile = QStringLiteral("设置文件的锁文件不是普通文件: ") + path + QStringLiteral(".lock");
    // Faults that stop every user's save, root's too.
    QTest::newRow("folder taken by a file")
        << int(PreferencesFileFault::folderIsAFile) << QStringLiteral("无法写入设置文件: ") + path;
    QTest::newRow("lock is a FIFO") << int(PreferencesFileFault::lockIsAFifo) << lockNotAFile;
    QTest::newRow("lock is a link to a device") << int(PreferencesFileFault::lockIsADevice) << lockNotAFile;
}

void FuturesDataModelTest::snapshotThatCannotBeStoredIsReportedAndTheResultStays()
{
    QFETCH(int, kind);
    QFETCH(QString, reason);
    const PreferencesFileFault fault{PreferencesFileFault::Kind(kind)};
    // holds() confirms the fault is in place before the scans run.
    QVERIFY(fault.holds());
    auto model = makeModel();
    ConsoleCapture console;
    QVERIFY(runScan(*model));
    // The failed save holds up nothing: the next scan runs and ends as well.
    QVERIFY(runScan(*model));
    const QStringList lines = console.lines();
    console.restore();

    // The result and error message are unaffected; the failed save is only logged, once per scan,
    // so the two scans give two identical lines.
    QVERIFY(model->filteredSymbols() == expectedRows());
    QCOMPARE(model->errorMessage(), QString());
    const QString failed = QStringLiteral("缓存大户持仓量数据失败: ") + reason;
    QCOMPARE(lines.filter(QStringLiteral("大户持仓量数据")), (QStringList{failed, failed}));
}

void FuturesDataModelTest::scanWhoseEveryRequestFailedIsAFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("malformed");
    QTest::addColumn<QString>("error");
    QTest::newRow("unavailable") << 503 << false << QStringLiteral("错误: API错误: 503");
    // A malformed body reports the decoder's own message after the error prefix.
    QTest::newRow("undecodable")
        << 0 << true << QStringLiteral("错误: The data couldn’t be read because it isn’t in the correct format.");
}

void FuturesDataModelTest::scanWhoseEveryRequestFailedIsAFailure()
{
    QFETCH(int, status);
    QFETCH(bool, malformed);
    QFETCH(QString, error);
    auto model = makeModel();
    QVERIFY(runScan(*model));
    // A first, good scan supplies the lastUpdate and the stored snapshot that the failed scan must
    // keep.
    const QString lastUpdate = model->lastUpdate();
    const QVariant storedBefore = storedSnapshot();
    QVERIFY(storedBefore.isValid());

    // Every contract's first reply cannot be used: no result may pass for an empty market.
    LocalExchange::Fault fault = faultOf(status);
    if (malformed)
        fault.body = LocalExchange::Fault::Body::Malformed;
    testExchange().setFault(kTicker, fault);
    QVERIFY(runScan(*model));
    // The failed scan publishes an error and an empty list. It keeps hasInitialData and lastUpdate
    // from the good scan and leaves the stored snapshot untouched.
    QCOMPARE(model->errorMessage(), error);
    QVERIFY(!model->isLoading());
    QVERIFY(model->hasInitialData());
    QCOMPARE(model->lastUpdate(), lastUpdate);
    QVERIFY(model->filteredSymbols().empty());
    QCOMPARE(storedSnapshot(), storedBefore);
}

void FuturesDataModelTest::secondStartWhileScanningIsIgnored()
{
    // A stored snapshot whose STOREDUSDT row must not survive the save made by the scan.
    HoldingsCacheManager().saveCache(HoldingsCache{{row("STOREDUSDT", "0.5")}, vantorel::systemNow()});
    auto model = makeModel();
    QSignalSpy ended(model.get(), &FuturesDataModel::scanEnded);
    QSignalSpy checked(model.get(), &FuturesDataModel::initialDataChecked);
    // The second scanData and the checkInitialData, both called while a scan runs, are ignored:
    // one scanEnded, one contract-list request.
    model->scanData();
    model->scanData();
    model->checkInitialData();
    QVERIFY(ended.wait(kScanTimeoutMs));
    // initialDataChecked still fires only once, and the stored row does not end up in the result
    // or the new snapshot.
    QCOMPARE(checked.count(), 1);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(testExchange().requestCount("/fapi/v1/exchangeInfo"), 1);
    QVERIFY(model->filteredSymbols() == expectedRows());
    QVERIFY(!findRow(HoldingsCacheManager().loadCache()->filteredSymbols, "STOREDUSDT"));
}

void FuturesDataModelTest::rateLimitReplyPausesTheScanAndRetriesTheContract()
{
    // The position ratio of one kept contract is refused once with 429 and a retry-after of 1 s.
    LocalExchange::Fault limited = faultOf(429, Planted::kHoldingsTurnoverAt, 1);
    limited.retryAfterSeconds = 1;
    testExchange().setFault(kPositionRatio, limited);
    auto model = makeModel();
    ConsoleCapture console;
    QVERIFY(runScan(*model));
    const QStringList pauseLines = console.lines().filter(QStringLiteral("请求过于频繁"));
    console.restore();

    QCOMPARE(pauseLines.size(), 1);
    QVERIFY(model->filteredSymbols() == expectedRows());
    const std::vector<LocalExchange::RecordedRequest> requests = testExchange().requests();
    // The request right after the refusal retries that same contract's position ratio at least
    // 1000 ms later. So the whole scan paused and did not move on to other contracts in the
    // meantime.
    const auto refused = std::find_if(requests.begin(), requests.end(),
                                      [](const LocalExchange::RecordedRequest &r) { return r.status == 429; });
    QVERIFY(refused != requests.end());
    const auto next = refused + 1;
    QVERIFY(next != requests.end());
    QCOMPARE(next->path, kPositionRatio);
    QCOMPARE(next->symbol, std::string(Planted::kHoldingsTurnoverAt));
    QVERIFY2(next->atMs - refused->atMs >= 1000, std::to_string(next->atMs - refused->atMs).c_str());
}

void FuturesDataModelTest::sortOrderCyclesAndKeepsScanOrderForTies()
{
    // C's ratio cannot be parsed, and B and D tie at 0.5, so the cycle shows both how bad values
    // sort and that ties keep their stored order.
    const std::vector<SymbolData> stored{row("A", "0.9"), row("B", "0.5"), row("C", "bad"),
                                         row("D", "0.5"), row("E", "0.7")};
    HoldingsCacheManager().saveCache(HoldingsCache{stored, vantorel::systemNow()});
    auto model = makeModel();
    QSignalSpy checked(model.get(), &FuturesDataModel::initialDataChecked);
    model->checkInitialData();
    QVERIFY(checked.wait());
    QCOMPARE(symbolsOf(model->filteredSymbols()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));

    // Each toggle moves none to ascending, then to descending, then back to none. Ascending puts C
    // first and descending puts it last. B stays ahead of D in both directions, and none restores
    // the stored order.
    const std::vector<std::pair<SortOrder, std::vector<std::string>>> cycle{
        {SortOrder::ascending, {"C", "B", "D", "E", "A"}},
        {SortOrder::descending, {"A", "E", "B", "D", "C"}},
        {SortOrder::none, {"A", "B", "C", "D", "E"}},
    };
    for (const auto &[order, symbols] : cycle) {
        model->toggleLongShortRatioSort();
        QCOMPARE(model->longShortRatioSortOrder(), order);
        QCOMPARE(symbolsOf(model->filteredSymbols()), symbols);
    }
}

void FuturesDataModelTest::rowsTakeTheirSortedPlaceAsTheyArrive()
{
    auto model = makeModel();
    model->toggleLongShortRatioSort();
    int unsortedViews = 0;
    // Every change the scan emits must already see an ascending list, so rows are inserted in
    // sorted place rather than sorted once at the end.
    connect(model.get(), &FuturesDataModel::changed, this,
            [&] { unsortedViews += !sortedBy(model->filteredSymbols(), true); });
    QVERIFY(runScan(*model));
    QCOMPARE(unsortedViews, 0);
    std::vector<std::string> shown = symbolsOf(model->filteredSymbols());
    std::vector<std::string> expected = symbolsOf(expectedRows());
    // Compared as sorted sets, since the sort order, not the exchange's order, decides the
    // sequence shown.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shown, expected);
    QCOMPARE(model->longShortRatioSortOrder(), SortOrder::ascending);
}

void FuturesDataModelTest::restoredSnapshotHonoursTheSortOrder()
{
    // 2024-03-01 06:05:09 UTC, shown in a German locale in UTC.
    const vantorel::SnapshotTime taken{1709273109s};
    const vantorel::SnapshotTime now = taken + 30s;
    // A German locale and UTC fix the lastUpdate text; the guard puts both back when the case
    // ends.
    const LocaleAndZone german(QStringLiteral("de_DE"), "UTC");
    // The cache manager and the model share a clock fixed 30 s after the snapshot, so the case
    // does not depend on the real time.
    HoldingsCacheManager([now] { return now; })
        .saveCache(HoldingsCache{{row("A", "0.5"), row("B", "0.9"), row("C", "0.7")}, taken});
    FuturesDataModel::Options options;
    options.client = testClient();
    options.refreshInterval = 1h;
    options.clock = [now] { return now; };
    auto model = vantorel::makeModel<FuturesDataModel>(options);
    // Two toggles from none give descending, set before the snapshot is restored.
    model->toggleLongShortRatioSort();
    model->toggleLongShortRatioSort();
    QCOMPARE(model->longShortRatioSortOrder(), SortOrder::descending);
    QSignalSpy checked(model.get(), &FuturesDataModel::initialDataChecked);
    model->checkInitialData();
    QVERIFY(checked.wait());
    // B at 0.9, C at 0.7, A at 0.5: the restored rows follow the sort order chosen beforehand.
    QCOMPARE(symbolsOf(model->filteredSymbols()), (std::vector<std::string>{"B", "C", "A"}));
    QVERIFY(model->hasInitialData());
    QVERIFY(!model->isLoading());
    // The snapshot's time of day, 06:05:09, shown in the German locale.
    QCOMPARE(model->lastUpdate(), QStringLiteral("06:05:09"));
    QCOMPARE(model->longShortRatioSortOrder(), SortOrder::descending);
}

void FuturesDataModelTest::checkInitialDataWithoutSnapshotChangesNothing()
{
    auto model = makeModel();
    QSignalSpy changes(model.get(), &FuturesDataModel::changed);
    QSignalSpy checked(model.get(), &FuturesDataModel::initialDataChecked);
    model->checkInitialData();
    QVERIFY(checked.wait());
    // With no snapshot, the check still signals that it is done but emits no change and leaves
    // hasInitialData false.
    QCOMPARE(changes.count(), 0);
    QVERIFY(!model->hasInitialData());
}

void FuturesDataModelTest::timedScanKeepsTheSnapshotUntilItsResultReplacesIt_data()
{
    QTest::addColumn<QString>("failingPath");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("scan finishes") << QString() << true;
    QTest::newRow("contract list fails") << QStringLiteral("/fapi/v1/exchangeInfo") << false;
    QTest::newRow("every contract fails") << QString::fromStdString(kTicker) << false;
}

void FuturesDataModelTest::timedScanKeepsTheSnapshotUntilItsResultReplacesIt()
{
    QFETCH(QString, failingPath);
    QFETCH(bool, replaced);
    HoldingsCacheManager().saveCache(HoldingsCache{{row("STOREDUSDT", "0.5")}, vantorel::systemNow()});
    const QVariant storedBefore = storedSnapshot();
    if (!failingPath.isEmpty())
        testExchange().setFault(failingPath.toStdString(), faultOf(503));
    FuturesDataModel::Options options;
    options.client = testClient();
    // With a 300 ms interval, the model's first scan comes only from the timer firing after
    // creation.
    options.refreshInterval = 300ms;
    ConsoleCapture console;
    QElapsedTimer sinceCreation;
    sinceCreation.start();
    auto model = vantorel::makeModel<FuturesDataModel>(options);
    QSignalSpy ended(model.get(), &FuturesDataModel::scanEnded);
    QVERIFY(ended.wait(kScanTimeoutMs));
    // Stopping the timer keeps any further timed scan from starting while the results are read.
    model->stopAutoRefresh();
    // On a slow machine the timer may have started a second scan as the first ended; it
    // ends as the first did.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isScanRunning(), kScanTimeoutMs);
    const QStringList lines = console.lines();
    console.restore();

    // Creation sends nothing; the first firing comes one interval later.
    QVERIFY(sinceCreation.elapsed() >= 290);
    // The timed scan never clears the stored snapshot while it runs.
    QVERIFY(!lines.contains(QStringLiteral("大户持仓量缓存数据已清除")));
    QCOMPARE(model->hasInitialData(), replaced);
    if (replaced) {
        const std::optional<HoldingsCache> snapshot = HoldingsCacheManager().loadCache();
        QVERIFY(snapshot);
        QVERIFY(snapshot->filteredSymbols == expectedRows());
    } else {
        // What a restart would show: the last good list, untouched.
        QCOMPARE(storedSnapshot(), storedBefore);
    }
}

void FuturesDataModelTest::modelReleasedMidScanIsDeletedAfterIt()
{
    // A one-time 200 ms delay on the first ticker keeps the scan in flight when the last shared
    // pointer is dropped.
    LocalExchange::Fault slow;
    slow.delayMs = 200;
    slow.times = 1;
    testExchange().setFault(kTicker, slow);
    auto model = makeModel();
    QPointer<FuturesDataModel> guard(model.get());
    model->scanData();
    QTRY_VERIFY(testExchange().requestCount(kTicker) >= 1);
    // Resetting the last shared_ptr does not delete the model at once. The QPointer goes null only
    // after the running scan has ended.
    model.reset();
    QVERIFY(guard);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kScanTimeoutMs);
    // The scan ran to its end and kept its result.
    const std::optional<HoldingsCache> snapshot = HoldingsCacheManager().loadCache();
    QVERIFY(snapshot);
    QVERIFY(snapshot->filteredSymbols == expectedRows());
}

VANTOREL_TEST(FuturesDataModelTest)
