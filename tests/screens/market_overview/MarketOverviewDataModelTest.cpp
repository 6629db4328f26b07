/*
 * Drives a MarketOverviewDataModel against the local test exchange and checks what one refresh
 * publishes, in what order each `changed` emission arrives, how failures and per-contract retries
 * behave, and when the snapshot in the application's QSettings is written or left alone. The
 * helpers build a model on the test client and run one refresh until `refreshEnded`. They also
 * record the model's state at every `changed` signal so the tests can compare order. init wipes
 * preferences, exchange faults and the request log, so each test starts with no stored snapshot
 * and counts only its own requests. Some tests also cover the timed refresh and how a released
 * model is deleted.
 */
#include "MarketOverviewDataModelTest.h"

#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"
#include "screens/market_overview/MarketOverviewCacheManager.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "screens/market_overview/MarketOverviewRefresh.h"
#include "support/ConsoleCapture.h"
#include "runtime/ModelTask.h"
#include "runtime/ScanRun.h"
#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "core/Decimal.h"

#include <QEventLoop>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;
using Planted = LocalExchange::Planted;

namespace {

// The two per-contract endpoints, funding rates and daily candles, that the fault tests target.
const std::string kPremiumIndex = "/fapi/v1/premiumIndex";
const std::string kKlines = "/fapi/v1/klines";

std::shared_ptr<MarketOverviewDataModel> makeModel()
{
    MarketOverviewDataModel::Options options;
    options.client = testClient();
    options.client = testClient();
    return vantorel::makeModel<MarketOverviewDataModel>(std::move(options));
}

// Returns false when `refreshEnded` does not come within kScanTimeoutMs, so a hung refresh fails
// the calling QVERIFY instead of blocking.
bool runRefresh(MarketOverviewDataModel &model)
{
    QSignalSpy ended(&model, &MarketOverviewDataModel::refreshEnded);
    model.fetchMarketData();
    return ended.wait(vantorel::test::kScanTimeoutMs);
}

// Keeps row order, so comparing the result against an expected list also checks the ranking.
template <typename Row>
std::vector<std::string> symbolsOf(const std::vector<Row> &rows)
{
    std::vector<std::string> symbols;
    for (const Row &row : rows)
        symbols.push_back(row.symbol);
    return symbols;
}

bool contains(const std::vector<std::string> &symbols, const std::string &symbol)
{
    return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

// The tolerance is relative to b, with a floor of 1e-9 when |b| < 1. For example, b = 2e9 allows a
// difference of 2.0, and b = 0.0001 allows 1e-9.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Reads the raw stored value, so comparing it before and after a refresh shows whether the refresh
// rewrote the snapshot at all.
QVariant storedSnapshot()
{
    return QSettings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel"))
        .value(QStringLiteral("MarketOverviewCache"));
}

// times defaults to -1. The test rows pair -1 with "always" and 1 with "once", so it bounds how
// many matching requests get the fault.
LocalExchange::Fault faultOf(int status, const std::string &symbol = {}, int times = -1)
{
    LocalExchange::Fault fault;
    fault.status = status;
    fault.symbol = symbol;
    fault.times = times;
    return fault;
}

// The published state at one change.
struct State
{
    bool isLoading;
    bool hasInitialData;
    // The two list fields hold sizes, while the counts keep the model's int64_t type so they
    // compare directly with its getters.
    size_t highVolume;
    int64_t rising;
    int64_t falling;
    int64_t total;
    size_t gainers;
};

// Called inside a `changed` handler, so each State shows the model right after one emission.
State stateOf(const MarketOverviewDataModel &model)
{
    return {model.isLoading(),
            model.hasInitialData(),
            model.highVolumeContracts().size(),
            model.risingContractsCount(),
            model.fallingContractsCount(),
            model.totalContractsCount(),
            model.topDailyGainers().size()};
}

} // namespace

// The stored snapshot and the request log both persist across test functions, so both are reset
// here.
void MarketOverviewDataModelTest::init()
{
    vantorel::test::clearPreferences();
    testExchange().clearFaults();
    testExchange().clearRequests();
}

// Faults are cleared again after each test, so a fault left behind by a failing test cannot leak
// into the next one.
void MarketOverviewDataModelTest::cleanup()
{
    testExchange().clearFaults();
}

void MarketOverviewDataModelTest::refreshPublishesTheExpectedOverview()
{
    auto model = makeModel();
    // Captures console lines only for the refresh. The lines are read and the console restored
    // before any assertion runs.
    ConsoleCapture console;
    QVERIFY(runRefresh(*model));
    const QStringList lines = console.lines();
    console.restore();

    const LocalExchange::ExpectedOverview expected = testExchange().expectedMarketOverview();
    QCOMPARE(model->risingContractsCount(), expected.risingCount);
    QCOMPARE(model->fallingContractsCount(), expected.fallingCount);
    // The total is checked as the sum of the rising and falling counts, not against a separate
    // expected value.
    QCOMPARE(model->totalContractsCount(), expected.risingCount + expected.fallingCount);
    QCOMPARE(symbolsOf(model->highVolumeContracts()), expected.highVolumeSymbols);
    QCOMPARE(symbolsOf(model->topDailyGainers()), expected.topGainerSymbols);
    // Each numeric field is compared with near, not exactly, and the row's symbol is used as the
    // failure message.
    for (size_t i = 0; i < expected.highVolume.size(); ++i) {
        const HighVolumeContract &shown = model->highVolumeContracts()[i];
        const ExpectedHighVolumeRow &row = expected.highVolume[i];
        QVERIFY2(near(shown.volume, row.volume) && near(shown.priceChangePercent, row.priceChangePercent) &&
                     near(shown.dailyChangePercent, row.dailyChangePercent) &&
                     near(shown.fundingRate, row.fundingRate),
                 row.symbol.c_str());
    }
    for (size_t i = 0; i < expected.topGainers.size(); ++i) {
        const DailyGainerContract &shown = model->topDailyGainers()[i];
        const ExpectedGainerRow &row = expected.topGainers[i];
        QVERIFY2(near(shown.dailyChangePercent, row.dailyChangePercent) && near(shown.price, row.price) &&
                     near(shown.openPrice, row.openPrice) && near(shown.volume, row.volume) &&
                     near(shown.fundingRate, row.fundingRate),
                 row.symbol.c_str());
    }
    // The planted boundaries.
    const std::vector<std::string> highVolume = symbolsOf(model->highVolumeContracts());
    // The planted contracts sit on each side of the high-volume filters. Two must be present and
    // three must be absent.
    QVERIFY(contains(highVolume, Planted::kVolumeAt));
    QVERIFY(contains(highVolume, Planted::kVolumeNegativeFunding));
    QVERIFY(!contains(highVolume, Planted::kVolumeBelow));
    QVERIFY(!contains(highVolume, Planted::kVolumeZeroFunding));
    QVERIFY(!contains(highVolume, Planted::kVolumeLate));
    const std::vector<std::string> gainers = symbolsOf(model->topDailyGainers());
    // The gainer list is capped at six here, and the planted zero-funding, 24h-falling and
    // zero-open contracts never appear in it.
    QCOMPARE(gainers.size(), size_t{6});
    QVERIFY(!contains(gainers, Planted::kGainerZeroFunding));
    QVERIFY(!contains(gainers, Planted::kGainerFalling24h));
    QVERIFY(!contains(gainers, Planted::kZeroOpen));
    QVERIFY(!contains(highVolume, Planted::kZeroOpen));
    QVERIFY(!model->isLoading());
    QVERIFY(model->hasInitialData());

    const size_t contracts = testExchange().market().tradingPerpetuals().size();
    // The console must report exactly the number of trading perpetuals the exchange lists.
    QVERIFY(lines.contains(QStringLiteral("获取到 %1 个交易对").arg(contracts)));
    // The 24-hour statistics are fetched once per refresh, so exactly one line carries that text.
    QVERIFY(lines.filter(QStringLiteral("个合约的24小时统计数据")).size() == 1);
    QVERIFY(lines.filter(QStringLiteral("缓存市场概览数据失败")).isEmpty());

    // A successful refresh stores a snapshot equal to what it published.
    const std::optional<MarketOverviewCache> snapshot = MarketOverviewCacheManager().loadCache();
    QVERIFY(snapshot);
    QVERIFY(snapshot->topDailyGainers == model->topDailyGainers());
    QVERIFY(snapshot->highVolumeContracts == model->highVolumeContracts());
    QCOMPARE(snapshot->totalContractsCount, model->totalContractsCount());
}

void MarketOverviewDataModelTest::refreshPublishesInOneOrderedBatch()
{
    auto model = makeModel();
    std::vector<State> states;
    // Connected after the model is built, so only this refresh's emissions are recorded.
    connect(model.get(), &MarketOverviewDataModel::changed, this, [&] { states.push_back(stateOf(*model)); });
    QVERIFY(runRefresh(*model));

    // isLoading, then the lists and counts in their order, isLoading off, hasInitialData last.
    QCOMPARE(states.size(), size_t{8});
    // Each later state adds exactly one field. The field after it is still zero, which proves the
    // order: high volume, rising, falling, total, then gainers.
    QVERIFY(states[0].isLoading && states[0].highVolume == 0);
    QVERIFY(states[1].highVolume > 0 && states[1].rising == 0);
    QVERIFY(states[2].rising > 0 && states[2].falling == 0);
    QVERIFY(states[3].falling > 0 && states[3].total == 0);
    QVERIFY(states[4].total > 0 && states[4].gainers == 0);
    // All lists and counts are published while isLoading is still true; the flag drops only in the
    // next emission.
    QVERIFY(states[5].gainers == 6 && states[5].isLoading);
    QVERIFY(!states[6].isLoading && !states[6].hasInitialData);
    QVERIFY(!states[7].isLoading && states[7].hasInitialData);
}

void MarketOverviewDataModelTest::failedListOrTickersChangeOnlyTheLoadingFlag_data()
{
    // listArrives records whether the contract list succeeds before the failing request; it is
    // true only for the tickers row.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("listArrives");
    QTest::newRow("contract list") << QStringLiteral("/fapi/v1/exchangeInfo") << false;
    QTest::newRow("tickers") << QStringLiteral("/fapi/v1/ticker/24hr") << true;
}

void MarketOverviewDataModelTest::failedListOrTickersChangeOnlyTheLoadingFlag()
{
    QFETCH(QString, path);
    QFETCH(bool, listArrives);
    auto model = makeModel();
    QVERIFY(runRefresh(*model));
    const std::vector<std::string> shownGainers = symbolsOf(model->topDailyGainers());
    const QVariant storedBefore = storedSnapshot();

    // The fault is set only after a first good refresh, so there is something shown and stored to
    // keep.
    testExchange().setFault(path.toStdString(), faultOf(503));
    std::vector<State> states;
    connect(model.get(), &MarketOverviewDataModel::changed, this, [&] { states.push_back(stateOf(*model)); });
    ConsoleCapture console;
    QVERIFY(runRefresh(*model));
    const QStringList lines = console.lines();
    console.restore();

    // A failed list or ticker request emits only the loading on and off changes, and the published
    // lists stay as they were.
    QCOMPARE(states.size(), size_t{2});
    QVERIFY(states[0].isLoading);
    QVERIFY(!states[1].isLoading && states[1].hasInitialData);
    QCOMPARE(symbolsOf(model->topDailyGainers()), shownGainers);
    QCOMPARE(storedSnapshot(), storedBefore);
    // When the contract list succeeds, its count line is logged before the failure line, giving
    // two lines instead of one.
    QCOMPARE(lines.size(), listArrives ? 2 : 1);
    if (listArrives)
        QVERIFY(lines.first().endsWith(QStringLiteral(" 个交易对")));
    QVERIFY(lines.last().startsWith(QStringLiteral("获取市场数据失败: ")));
    // The failure line must carry some error text after its prefix.
    QVERIFY(lines.last().size() > QStringLiteral("获取市场数据失败: ").size());
}

void MarketOverviewDataModelTest::refreshWhoseEveryContractRequestFailedKeepsWhatWasShown()
{
    auto model = makeModel();
    QVERIFY(runRefresh(*model));
    const std::vector<std::string> shownGainers = symbolsOf(model->topDailyGainers());
    const std::vector<std::string> shownHighVolume = symbolsOf(model->highVolumeContracts());
    const QVariant storedBefore = storedSnapshot();

    // Every funding-rate and candle request fails with 500, while the contract list and tickers
    // still answer.
    testExchange().setFault(kPremiumIndex, faultOf(500));
    testExchange().setFault(kKlines, faultOf(500));
    ConsoleCapture console;
    QVERIFY(runRefresh(*model));
    const QStringList lines = console.lines();
    console.restore();

    // Both kinds failed: the funding rates, asked of a contract first, give the text.
    QCOMPARE(lines.filter(QStringLiteral("获取市场数据失败: ")), QStringList{QStringLiteral("获取市场数据失败: API错误: 500")});
    // The refresh still ends with loading off, and the earlier lists and stored snapshot stay
    // unchanged.
    QVERIFY(!model->isLoading());
    QCOMPARE(symbolsOf(model->topDailyGainers()), shownGainers);
    QCOMPARE(symbolsOf(model->highVolumeContracts()), shownHighVolume);
    QCOMPARE(storedSnapshot(), storedBefore);
}

void MarketOverviewDataModelTest::failedFundingRatesStillAskForEveryGainersCandle()
{
    // Every premium-index request fails; every ticker and candle would answer.
    testExchange().setFault(kPremiumIndex, faultOf(500));
    auto model = makeModel();
    ConsoleCapture console;
    QVERIFY(runRefresh(*model));
    const QStringList lines = console.lines();
    console.restore();

    // Lists without a single funding rate are no answer: the refresh fails with the rates'
    // error, publishes nothing, not even the counts, and stores nothing.
    QCOMPARE(lines.filter(QStringLiteral("获取市场数据失败")), QStringList{QStringLiteral("获取市场数据失败: API错误: 500")});
    // The counts stay zero, so nothing from the failed refresh was published.
    QCOMPARE(model->risingContractsCount(), int64_t{0});
    QCOMPARE(model->totalContractsCount(), int64_t{0});
    QVERIFY(!model->hasInitialData());
    QVERIFY(!model->isLoading());
    QVERIFY(!MarketOverviewCacheManager().loadCache());

    // Each gainer candidate's candle was asked for although its funding rate failed; the
    // high-volume pass asks for a candle only after a usable rate, so for none.
    std::vector<std::string> candidates;
    // Rebuilds the gainer candidates from the same tickers: a positive change that parses, plus a
    // parseable last price and quote volume.
    for (const Symbol24hrStats &row : BinanceAPI(testExchange().baseURL()).fetchAll24hrStats()) {
        const std::optional<double> change = vantorel::parseDecimal(row.priceChangePercent);
        if (change && *change > 0 && vantorel::parseDecimal(row.lastPrice) && vantorel::parseDecimal(row.quoteVolume))
            candidates.push_back(row.symbol);
    }
    QVERIFY(!candidates.empty());
    // Only candle requests are collected. The ticker fetch above is a different path, so it adds
    // nothing here.
    std::vector<std::string> asked;
    for (const LocalExchange::RecordedRequest &request : testExchange().requests()) {
        if (request.path == kKlines)
            asked.push_back(request.symbol);
    }
    // Both lists are sorted because the requests run concurrently and arrive in no fixed order.
    std::sort(candidates.begin(), candidates.end());
    std::sort(asked.begin(), asked.end());
    QCOMPARE(asked, candidates);
}

void MarketOverviewDataModelTest::perContractRequestsGetTwoAttempts_data()
{
    // The contract's funding rate and candle are asked by both passes, which share the
    // request slots, so "once" may meet either pass's request; "always" meets both.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("emptyCandles");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("kept");
    QTest::newRow("funding fails once") << QString::fromStdString(kPremiumIndex) << false << 1 << true;
    QTest::newRow("funding always fails") << QString::fromStdString(kPremiumIndex) << false << -1 << false;
    QTest::newRow("no candle once") << QString::fromStdString(kKlines) << true << 1 << true;
    QTest::newRow("never a candle") << QString::fromStdString(kKlines) << true << -1 << false;
}

void MarketOverviewDataModelTest::perContractRequestsGetTwoAttempts()
{
    QFETCH(QString, path);
    QFETCH(bool, emptyCandles);
    QFETCH(int, failures);
    QFETCH(bool, kept);
    // The candle rows use status 0 with an empty array body, so the reply is a valid but empty
    // list rather than an error status. Only the planted volume contract is faulted.
    LocalExchange::Fault fault = faultOf(emptyCandles ? 0 : 500, Planted::kVolumeAt, failures);
    if (emptyCandles)
        fault.body = LocalExchange::Fault::Body::EmptyArray;
    testExchange().setFault(path.toStdString(), fault);
    auto model = makeModel();
    QVERIFY(runRefresh(*model));
    // A single failure is absorbed by the retry and the contract stays listed. Failing on every
    // attempt drops it.
    QCOMPARE(contains(symbolsOf(model->highVolumeContracts()), Planted::kVolumeAt), kept);

    // Collects the send times of this path's requests for the faulted contract.
    std::vector<int64_t> times;
    for (const LocalExchange::RecordedRequest &request : testExchange().requests()) {
        if (request.path == path.toStdString() && request.symbol == Planted::kVolumeAt)
            times.push_back(request.atMs);
    }
    // A failed attempt is tried once more, 100 ms later; a request never goes a third time.
    QVERIFY(times.size() >= 2);
    // The failure message shows the gap in milliseconds between the first and last attempt.
    QVERIFY2(times.back() - times.front() >= 100, std::to_string(times.back() - times.front()).c_str());
    if (failures < 0)
        QVERIFY2(times.size() == 2 || times.size() == 4, std::to_string(times.size()).c_str());
}

void MarketOverviewDataModelTest::retryWrappersThrowTheirOwnErrors_data()
{
    // requests is the number of candle requests expected; it matches attempts, so no wrapper sends
    // more than it was allowed.
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("emptyCandles");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("requests");
    // With zero attempts, no request is sent and the error comes from the wrapper itself, with
    // code -1.
    QTest::newRow("no attempt") << 0 << false << 0 << QStringLiteral("RetryFailed") << -1 << 0;
    // Two empty replies raise the no-data error, and two error statuses raise an API error
    // carrying that status.
    QTest::newRow("no candle twice") << 2 << true << 0 << QStringLiteral("NoKlineData") << -1 << 2;
    QTest::newRow("status twice") << 2 << false << 500 << QStringLiteral("BinanceAPI") << 500 << 2;
    QTest::newRow("one attempt") << 1 << false << 503 << QStringLiteral("BinanceAPI") << 503 << 1;
}

void MarketOverviewDataModelTest::retryWrappersThrowTheirOwnErrors()
{
    QFETCH(int, attempts);
    QFETCH(bool, emptyCandles);
    QFETCH(int, status);
    QFETCH(QString, domain);
    QFETCH(int, code);
    QFETCH(int, requests);
    LocalExchange::Fault fault = faultOf(status, Planted::kVolumeAt);
    if (emptyCandles)
        fault.body = LocalExchange::Fault::Body::EmptyArray;
    testExchange().setFault(kKlines, fault);

    // The refresh is built directly over a ScanRun, so the retry wrapper can be called without a
    // model. The stop source is never triggered.
    BinanceAPI api(testExchange().baseURL());
    std::stop_source stop;
    vantorel::ScanRun run(api, stop.get_token());
    MarketOverviewRefresh refresh(run, {});
    try {
        // Any return counts as a failure, because each row is set up so that every attempt fails.
        refresh.fetchDailyKlineWithRetry(Planted::kVolumeAt, attempts);
        QFAIL("no error");
    } catch (const ApiError &error) {
        QCOMPARE(QString::fromStdString(error.domain()), domain);
        QCOMPARE(error.code(), code);
    }
    QCOMPARE(testExchange().requestCount(kKlines, Planted::kVolumeAt), requests);
}

void MarketOverviewDataModelTest::rateLimitReplyPausesEveryRequest()
{
    // A single 429 reply with a two-second retry-after, on the planted contract's funding rate.
    LocalExchange::Fault limited = faultOf(429, Planted::kVolumeAt, 1);
    limited.retryAfterSeconds = 2;
    testExchange().setFault(kPremiumIndex, limited);
    auto model = makeModel();
    ConsoleCapture console;
    QVERIFY(runRefresh(*model));
    const QStringList pauseLines = console.lines().filter(QStringLiteral("请求过于频繁"));
    console.restore();

    // The pause is logged once, and the overview still comes out complete after the wait.
    QCOMPARE(pauseLines.size(), 1);
    QCOMPARE(symbolsOf(model->highVolumeContracts()), testExchange().expectedMarketOverview().highVolumeSymbols);
    const std::vector<LocalExchange::RecordedRequest> requests = testExchange().requests();
    const auto refused = std::find_if(requests.begin(), requests.end(),
                                      [](const LocalExchange::RecordedRequest &r) { return r.status == 429; });
    QVERIFY(refused != requests.end());
    // Requests already on their way may still arrive just after the refusal (late on a loaded
    // machine); nothing new is sent until the two seconds have passed.
    for (const LocalExchange::RecordedRequest &request : requests) {
        // No request may be recorded between 1000 and 2000 ms after the refusal. For example, one
        // at 1500 ms fails the test, while one at 300 ms counts as already in flight.
        const int64_t after = request.atMs - refused->atMs;
        QVERIFY2(after <= 1000 || after >= 2000, (request.target + " " + std::to_string(after)).c_str());
    }
}

void MarketOverviewDataModelTest::secondStartWhileRefreshingIsIgnored()
{
    // A stored snapshot gives checkInitialData something it could restore while the refresh is
    // running.
    MarketOverviewCacheManager().saveCache(MarketOverviewCache{{}, {}, 1, 2, 3, vantorel::systemNow()});
    auto model = makeModel();
    QSignalSpy ended(model.get(), &MarketOverviewDataModel::refreshEnded);
    QSignalSpy checked(model.get(), &MarketOverviewDataModel::initialDataChecked);
    model->fetchMarketData();
    model->fetchMarketData();
    // initialDataChecked is counted straight after this call, with no wait, and isLoading stays
    // true.
    model->checkInitialData();
    QCOMPARE(checked.count(), 1);
    QVERIFY(model->isLoading());
    QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
    QCOMPARE(ended.count(), 1);
    // A single contract-list request shows that the second fetchMarketData started nothing.
    QCOMPARE(testExchange().requestCount("/fapi/v1/exchangeInfo"), 1);
    // The final total is the fresh result, not the stored value of 3.
    QCOMPARE(model->totalContractsCount(), testExchange().expectedMarketOverview().totalCount);
}

void MarketOverviewDataModelTest::restoredSnapshotIsPublishedAsStored()
{
    MarketOverviewCache stored;
    stored.topDailyGainers.emplace_back("AUSDT", 5, 1.05, 1, 1e6, 0.0001);
    stored.highVolumeContracts.push_back({"BUSDT", 2e9, 1.5, 0.5, -0.0001});
    stored.risingContractsCount = 10;
    stored.fallingContractsCount = 20;
    stored.totalContractsCount = 31;
    // Sixty seconds old, so the snapshot is still loaded on restore.
    stored.lastUpdated = vantorel::systemNow() - 60s;
    MarketOverviewCacheManager().saveCache(stored);

    auto model = makeModel();
    std::vector<State> states;
    connect(model.get(), &MarketOverviewDataModel::changed, this, [&] { states.push_back(stateOf(*model)); });
    QSignalSpy checked(model.get(), &MarketOverviewDataModel::initialDataChecked);
    model->checkInitialData();
    QVERIFY(checked.wait());
    // A restore emits seven changes, publishing gainers before high volume, which is the reverse
    // of a refresh's order.
    QCOMPARE(states.size(), size_t{7});
    QVERIFY(states[0].gainers == 1 && states[0].highVolume == 0);
    // The counts are in place before hasInitialData turns on in the next change, and loading turns
    // off last.
    QVERIFY(states[4].total == 31 && !states[4].hasInitialData);
    QVERIFY(states[5].hasInitialData);
    QVERIFY(!states[6].isLoading);
    QVERIFY(model->topDailyGainers() == stored.topDailyGainers);
    QVERIFY(model->highVolumeContracts() == stored.highVolumeContracts);
    QCOMPARE(model->totalContractsCount(), 31);
    // A restore sends no request at all.
    QCOMPARE(testExchange().requests().size(), size_t{0});

    // With nothing stored, nothing changes.
    vantorel::test::clearPreferences();
    auto fresh = makeModel();
    QSignalSpy freshChanges(fresh.get(), &MarketOverviewDataModel::changed);
    QSignalSpy freshChecked(fresh.get(), &MarketOverviewDataModel::initialDataChecked);
    // With no snapshot, initialDataChecked still arrives but no `changed` is emitted.
    fresh->checkInitialData();
    QVERIFY(freshChecked.wait());
    QCOMPARE(freshChanges.count(), 0);
}

void MarketOverviewDataModelTest::timedRefreshKeepsTheSnapshotUntilItsResultReplacesIt_data()
{
    QTest::addColumn<QStringList>("failingPaths");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("refresh publishes") << QStringList() << true;
    QTest::newRow("contract list fails") << QStringList{QStringLiteral("/fapi/v1/exchangeInfo")} << false;
    QTest::newRow("every contract fails")
        << QStringList{QString::fromStdString(kPremiumIndex), QString::fromStdString(kKlines)} << false;
}

void MarketOverviewDataModelTest::timedRefreshKeepsTheSnapshotUntilItsResultReplacesIt()
{
    QFETCH(QStringList, failingPaths);
    QFETCH(bool, replaced);
    // A snapshot stored beforehand must survive any failed timed refresh.
    MarketOverviewCacheManager().saveCache(MarketOverviewCache{{}, {}, 1, 2, 3, vantorel::systemNow()});
    const QVariant storedBefore = storedSnapshot();
    for (const QString &path : failingPaths)
        testExchange().setFault(path.toStdString(), faultOf(503));
    MarketOverviewDataModel::Options options;
    options.client = testClient();
    options.refreshInterval = 300ms;
    auto model = vantorel::makeModel<MarketOverviewDataModel>(options);
    // Counts the model's active child QTimers, which makes a second start or a leftover timer
    // visible.
    const auto activeTimers = [&] {
        const QList<QTimer *> timers = model->findChildren<QTimer *>();
        return std::count_if(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); });
    };
    QCOMPARE(activeTimers(), 0); // creation starts no timer
    model->startAutoRefresh();
    // Starting twice still leaves exactly one active timer.
    model->startAutoRefresh();
    QCOMPARE(activeTimers(), 1);

    ConsoleCapture console;
    QSignalSpy ended(model.get(), &MarketOverviewDataModel::refreshEnded);
    // Waits for the first refresh started by the timer, since no refresh is started by hand here.
    QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
    model->stopAutoRefresh();
    QCOMPARE(activeTimers(), 0);
    // On a slow machine the timer may have started a second refresh as the first ended; it
    // ends as the first did.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isRefreshRunning(), vantorel::test::kScanTimeoutMs);
    const QStringList lines = console.lines();
    console.restore();

    // No run, even a failed one, may log that the cache was cleared.
    QVERIFY(!lines.contains(QStringLiteral("市场概览缓存数据已清除")));
    // checkInitialData is never called here, so hasInitialData can only come from a successful
    // refresh.
    QCOMPARE(model->hasInitialData(), replaced);
    if (replaced) {
        QCOMPARE(model->totalContractsCount(), testExchange().expectedMarketOverview().totalCount);
        const std::optional<MarketOverviewCache> snapshot = MarketOverviewCacheManager().loadCache();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->totalContractsCount, testExchange().expectedMarketOverview().totalCount);
    } else {
        // What the next visit would show: the last good overview, untouched.
        QCOMPARE(storedSnapshot(), storedBefore);
    }
}

void MarketOverviewDataModelTest::timerOfAReleasedModelKeepsTheSnapshot()
{
    MarketOverviewCacheManager().saveCache(MarketOverviewCache{{}, {}, 1, 2, 3, vantorel::systemNow()});
    const QVariant storedBefore = storedSnapshot();
    MarketOverviewDataModel::Options options;
    options.client = testClient();
    // A 10 ms interval gives the timer several chances to fire while deletion is pending.
    options.refreshInterval = 10ms;
    auto model = vantorel::makeModel<MarketOverviewDataModel>(options);
    QPointer<MarketOverviewDataModel> guard(model.get());
    model->startAutoRefresh();

    // Released from inside an event loop, the model's deletion waits until control is back
    // in that loop; a nested loop meanwhile lets its timer fire several times.
    bool pendingWhileTimerRan = false;
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        // Releasing the model here defers its deletion, and the inner loop then runs for 200 ms.
        model.reset();
        QEventLoop inner;
        QTimer::singleShot(200, &inner, &QEventLoop::quit);
        inner.exec();
        // A non-null guard means the model was still alive after its timer had time to fire.
        pendingWhileTimerRan = !guard.isNull();
        outer.quit();
    });
    outer.exec();

    QVERIFY(pendingWhileTimerRan);
    // Deletion finishes once control returns to an event loop.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(storedSnapshot(), storedBefore);
    // No contract-list request means none of the timer's firings started a refresh.
    QCOMPARE(testExchange().requestCount("/fapi/v1/exchangeInfo"), 0);
}

void MarketOverviewDataModelTest::modelReleasedMidRefreshIsDeletedAfterIt()
{
    LocalExchange::Fault slow;
    // Delays one ticker reply by 200 ms, so the model is released while the refresh is in
    // progress.
    slow.delayMs = 200;
    slow.times = 1;
    testExchange().setFault("/fapi/v1/ticker/24hr", slow);
    auto model = makeModel();
    QPointer<MarketOverviewDataModel> guard(model.get());
    model->fetchMarketData();
    // Releases the model only once the refresh has reached the ticker request.
    QTRY_VERIFY(testExchange().requestCount("/fapi/v1/ticker/24hr") >= 1);
    model.reset();
    // Right after release the model still exists, because the running refresh keeps it alive.
    QVERIFY(guard);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), vantorel::test::kScanTimeoutMs);
    // The refresh ran to its end and stored its snapshot.
    const std::optional<MarketOverviewCache> snapshot = MarketOverviewCacheManager().loadCache();
    QVERIFY(snapshot);
    QCOMPARE(snapshot->totalContractsCount, testExchange().expectedMarketOverview().totalCount);
}

VANTOREL_TEST(MarketOverviewDataModelTest)
