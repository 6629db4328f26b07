/*
 * Tests the buying-opportunity model and its scan step against the shared local exchange, with
 * faults set per path and, where needed, per symbol. Helpers build a model on the test client,
 * start a scan and wait for scanEnded, and filter the exchange's recorded requests by path and
 * symbol. init clears the faults and recorded requests so each test reads only its own traffic,
 * and cleanup waits for the workers so no scan outlives its test. ScriptedAPI gives fixed contract
 * lists, statistics and funding answers for driving BuyingOpportunityScan::run directly through a
 * ScanRun, while candles still come from the exchange. A TestSetup at the end sizes the exchange
 * to 120 contracts.
 */
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/buying_opportunity/BuyingOpportunityItemInline.h"
#include "screens/buying_opportunity/BuyingOpportunityScan.h"
#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "support/ConsoleCapture.h"
#include "runtime/ModelTask.h"
#include "runtime/RateLimitGate.h"
#include "runtime/ScanRun.h"
#include "support/LocalExchange.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <stop_token>

namespace {

using Model = BuyingOpportunityInlineDataModel;
using Planted = LocalExchange::Planted;

// The rate-limit pause defaults to 300 ms. The rate-limit test passes 400 ms so it can measure the
// gap between a refused request and its retry.
std::shared_ptr<Model> makeScanModel(std::chrono::milliseconds rateLimitPause = std::chrono::milliseconds(300))
{
    Model::Options options;
    options.client = testClient();
    options.rateLimitPause = rateLimitPause;
    return vantorel::makeModel<Model>(options);
}

// The spy is attached before the start so the scan's end is recorded. The function returns false
// when no scanEnded arrives within kScanTimeoutMs.
bool runScan(Model &model)
{
    QSignalSpy ended(&model, &Model::scanEnded);
    model.scanBuyingOpportunities();
    return ended.wait(vantorel::test::kScanTimeoutMs);
}

// Symbols are kept in the model's own order, and the tests compare them in that order against the
// expected lists.
std::vector<std::string> symbolsOf(const Model &model)
{
    std::vector<std::string> symbols;
    for (const BuyingOpportunityItemInline &record : model.opportunities())
        symbols.push_back(record.symbol);
    return symbols;
}

// An empty symbol matches requests for any symbol, or for none.
std::vector<LocalExchange::RecordedRequest> requestsOf(const std::string &path, const std::string &symbol = {})
{
    std::vector<LocalExchange::RecordedRequest> matching;
    for (const LocalExchange::RecordedRequest &request : testExchange().requests()) {
        if (request.path == path && (symbol.empty() || request.symbol == symbol))
            matching.push_back(request);
    }
    return matching;
}

// Counts trading perpetuals whose symbol does not contain "USDC". This is the filter the scan
// applies, as scanFiltersAndThresholds shows, so the count equals the model's totalCount after a
// full scan.
int scanListSize()
{
    int count = 0;
    for (const SyntheticContract &contract : testExchange().market().contracts()) {
        if (contract.isTradingPerpetual() && contract.symbol.find("USDC") == std::string::npos)
            ++count;
    }
    return count;
}

// A contract list and tickers of our own; the candles still come from the local exchange.
class ScriptedAPI : public BinanceAPI
{
public:
    // Built on the local exchange's address, so calls that are not overridden, such as candles,
    // still reach it and are recorded there.
    ScriptedAPI() : BinanceAPI(testExchange().baseURL()) {}

    std::vector<FuturesSymbol> contracts;
    std::map<std::string, std::string> turnover; // symbol -> quoteVolume; absent: the request fails
    // Symbols whose statistics were asked, in order; compared against the progress callbacks to
    // show the walk asks each contract once, in turn.
    std::vector<std::string> statsAsked;
    // Symbols whose funding was asked; only matches should appear here.
    std::vector<std::string> fundingAsked;

    std::vector<FuturesSymbol> fetchAllSymbols() override { return contracts; }
    Symbol24hrStats fetch24hrStats(const std::string &symbol) override
    {
        statsAsked.push_back(symbol);
        const auto found = turnover.find(symbol);
        if (found == turnover.end())
            throw ApiError::status("API错误: ", 500);
        // Every answered contract gets change "1.5" and price "0.25", which the record checks in
        // scanFiltersAndThresholds expect.
        return {symbol, found->second, "1.5", "0.25", "0.24"};
    }
    FundingRate fetchFundingRate(const std::string &symbol) override
    {
        fundingAsked.push_back(symbol);
        // Funding is always "-0.0001", so a match's funding field shows that the scripted answer
        // was used.
        return {symbol, "-0.0001", 0};
    }
};

FuturesSymbol perpetual(const std::string &symbol)
{
    // A trading USDT perpetual named `symbol`, the only kind the scan walks.
    return {symbol, "TRADING", "X", "USDT", "PERPETUAL"};
}

} // namespace

// The buying-opportunity model against the local exchange. Runs on the main thread.
class BuyingOpportunityInlineDataModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Faults and recorded requests persist on the shared exchange between tests, so both are
        // cleared before each test.
        testExchange().clearFaults();
        testExchange().clearRequests();
    }
    // Waits until every worker has ended, so a scan still running cannot send requests into the
    // next test's records.
    void cleanup() { WAIT_FOR_WORKERS(); }

    // A clean scan must find exactly the exchange's planted matches, with matching field values,
    // and send only the requests the rules call for.
    void findsExactlyThePlantedMatches()
    {
        const std::shared_ptr<Model> model = makeScanModel();
        QSignalSpy changed(model.get(), &Model::changed);
        QVERIFY(runScan(*model));

        const std::vector<ExpectedOpportunityRow> expected = testExchange().expectations().buyingOpportunities();
        QVERIFY(expected.size() >= 3);
        QCOMPARE(symbolsOf(*model), testExchange().expectedBuyingOpportunitySymbols());
        // Records are paired with expectations by index, which relies on the symbol comparison
        // above proving both lists are in the same order.
        for (size_t i = 0; i < expected.size(); ++i) {
            const BuyingOpportunityItemInline &record = model->opportunities()[i];
            QCOMPARE(record.price, expected[i].price);
            QCOMPARE(record.priceChangePercent, expected[i].priceChangePercent);
            QCOMPARE(record.fundingRate, expected[i].fundingRate);
            QCOMPARE(record.volume, expected[i].volume);
            QVERIFY(std::abs(record.stochRSI - expected[i].stochRSI) < 1e-9);
            // MACD is compared relative to its size, with 1 as the smallest scale. A MACD of 500
            // may differ by 5e-7; one of 0.01 may differ by 1e-9.
            QVERIFY(std::abs(record.macd - expected[i].macd) < 1e-9 * std::max(1.0, std::abs(expected[i].macd)));
        }
        const std::vector<std::string> symbols = symbolsOf(*model);
        for (const char *planted : {Planted::kBuyingMatch, Planted::kBuyingTurnoverAt, Planted::kBuyingMacdJustAbove})
            QVERIFY2(std::find(symbols.begin(), symbols.end(), planted) != symbols.end(), planted);

        QCOMPARE(model->isLoading(), false);
        QCOMPARE(model->hasInitialData(), true);
        QVERIFY(!model->lastUpdate().isEmpty());
        QCOMPARE(model->errorMessage(), QString());
        QCOMPARE(model->currentScannedSymbol(), QString());
        QCOMPARE(model->totalCount(), scanListSize());
        QCOMPARE(model->scannedCount(), model->totalCount());
        // changed must fire more than twice per contract, so progress is published as the walk
        // goes rather than only at its end.
        QVERIFY(changed.count() > 2 * model->totalCount());

        // Requests: no USDC contract, candles 4h x 100, funding only for the matches, and
        // nothing beyond the statistics for a contract below the turnover.
        for (const LocalExchange::RecordedRequest &request : testExchange().requests())
            QVERIFY2(request.symbol.find("USDC") == std::string::npos, request.target.c_str());
        for (const LocalExchange::RecordedRequest &request : requestsOf("/fapi/v1/klines"))
            QVERIFY2(request.query.find("interval=4h&limit=100") != std::string::npos, request.query.c_str());
        std::set<std::string> funded;
        for (const LocalExchange::RecordedRequest &request : requestsOf("/fapi/v1/premiumIndex"))
            funded.insert(request.symbol);
        QCOMPARE(funded, std::set<std::string>(symbols.begin(), symbols.end()));
        // The contract just below the turnover threshold gets no candle request; the one at it
        // gets exactly one.
        QCOMPARE(requestsOf("/fapi/v1/klines", Planted::kBuyingTurnoverBelow).size(), size_t(0));
        QCOMPARE(requestsOf("/fapi/v1/klines", Planted::kBuyingTurnoverAt).size(), size_t(1));
        // The contract list is fetched once per scan.
        QCOMPARE(requestsOf("/fapi/v1/exchangeInfo").size(), size_t(1));

        // Coming on display again starts without a completed scan; nothing is restored.
        model->checkInitialData();
        QCOMPARE(model->hasInitialData(), false);
        QCOMPARE(symbolsOf(*model), testExchange().expectedBuyingOpportunitySymbols());
    }

    // A second start while a scan runs must be ignored: one scanEnded and one contract-list
    // request.
    void secondStartWhileScanningIsIgnored()
    {
        const std::shared_ptr<Model> model = makeScanModel();
        QSignalSpy ended(model.get(), &Model::scanEnded);
        model->scanBuyingOpportunities();
        model->scanBuyingOpportunities();
        QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
        // Waits for the workers before counting, so a second scan, had one started, would have
        // ended and shown up in both counts.
        WAIT_FOR_WORKERS();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(requestsOf("/fapi/v1/exchangeInfo").size(), size_t(1));
    }

    // Runs three times: failing with no earlier state, then completing, then failing again. The
    // last run shows which state the failure keeps and which it clears.
    void failedContractListKeepsEarlierState()
    {
        const std::shared_ptr<Model> model = makeScanModel();
        LocalExchange::Fault fault;
        fault.status = 500;
        fault.body = LocalExchange::Fault::Body::ExchangeError;
        testExchange().setFault("/fapi/v1/exchangeInfo", fault);
        QVERIFY(runScan(*model));
        QVERIFY(model->errorMessage().startsWith(QStringLiteral("扫描失败: ")));
        QVERIFY(model->errorMessage().size() > QStringLiteral("扫描失败: ").size());
        QCOMPARE(model->hasInitialData(), false);
        QCOMPARE(model->isLoading(), false);
        QVERIFY(model->opportunities().empty());
        QVERIFY(model->lastUpdate().isEmpty());

        testExchange().clearFaults();
        QVERIFY(runScan(*model));
        QCOMPARE(model->errorMessage(), QString());
        const QString completedAt = model->lastUpdate();
        const int total = model->totalCount();
        QVERIFY(!model->opportunities().empty());

        testExchange().setFault("/fapi/v1/exchangeInfo", fault);
        QSignalSpy changed(model.get(), &Model::changed);
        // The third scan starts with the contract list failing; the checks just after the start
        // read the state before any worker has reported.
        model->scanBuyingOpportunities();
        // Right after the start the count is 0 while the total still holds the last scan's.
        QCOMPARE(model->scannedCount(), 0);
        QCOMPARE(model->totalCount(), total);
        QVERIFY(model->opportunities().empty());
        QSignalSpy ended(model.get(), &Model::scanEnded);
        QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
        QVERIFY(model->errorMessage().startsWith(QStringLiteral("扫描失败: ")));
        // After a failed rescan, the completed flag and last update time from the earlier scan
        // stay, but the match list stays empty.
        QCOMPARE(model->hasInitialData(), true);
        QCOMPARE(model->lastUpdate(), completedAt);
        QVERIFY(model->opportunities().empty());
    }

    // A failed funding request for one match keeps that match with "0" as a placeholder rather
    // than dropping it.
    void failedFundingRequestKeepsTheMatchWithZero()
    {
        const std::shared_ptr<Model> model = makeScanModel();
        LocalExchange::Fault fault;
        fault.status = 500;
        fault.symbol = Planted::kBuyingMatch;
        testExchange().setFault("/fapi/v1/premiumIndex", fault);
        QVERIFY(runScan(*model));
        const auto &list = model->opportunities();
        const auto match = std::find_if(list.begin(), list.end(),
                                        [](const auto &record) { return record.symbol == Planted::kBuyingMatch; });
        QVERIFY(match != list.end());
        QCOMPARE(match->fundingRate, std::string("0"));
        QCOMPARE(match->formattedFundingRate(), std::string("+0.0000%"));
        // The card tells the placeholder from a rate the exchange sent.
        QVERIFY(!match->hasFundingRate());
        QVERIFY(std::all_of(list.begin(), list.end(), [](const auto &record) {
            return record.symbol == Planted::kBuyingMatch || record.hasFundingRate();
        }));
    }

    // A 400 on one match's candles leaves that contract out with exactly one console line naming
    // it. A single failure of this kind does not set the model's error.
    void failedCandlesLeaveTheContractOutWithALine()
    {
        const std::shared_ptr<Model> model = makeScanModel();
        LocalExchange::Fault fault;
        fault.status = 400;
        fault.body = LocalExchange::Fault::Body::ExchangeError;
        fault.symbol = Planted::kBuyingMatch;
        testExchange().setFault("/fapi/v1/klines", fault);
        ConsoleCapture console;
        QVERIFY(runScan(*model));
        const QStringList lines = console.lines();
        console.restore();
        const std::vector<std::string> symbols = symbolsOf(*model);
        QVERIFY(std::find(symbols.begin(), symbols.end(), Planted::kBuyingMatch) == symbols.end());
        const QString prefix = QStringLiteral("计算技术指标失败 %1: ").arg(QString::fromLatin1(Planted::kBuyingMatch));
        QCOMPARE(lines.filter(prefix).size(), 1);
        QVERIFY(lines.filter(prefix).first().startsWith(prefix));
        QVERIFY(model->errorMessage().isEmpty());
    }

    void rateLimitPausesAndRetriesTheContract_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("429") << 429;
        QTest::newRow("418") << 418;
    }

    // Refuses the match's candles once with 429 or 418. The scan must pause, retry that same
    // contract, and still find every expected match.
    void rateLimitPausesAndRetriesTheContract()
    {
        QFETCH(int, status);
        const std::shared_ptr<Model> model = makeScanModel(std::chrono::milliseconds(400));
        LocalExchange::Fault fault;
        fault.status = status;
        fault.symbol = Planted::kBuyingMatch;
        fault.times = 1;
        testExchange().setFault("/fapi/v1/klines", fault);
        ConsoleCapture console;
        QVERIFY(runScan(*model));
        const QStringList lines = console.lines();
        console.restore();

        const std::vector<std::string> symbols = symbolsOf(*model);
        QVERIFY(std::find(symbols.begin(), symbols.end(), Planted::kBuyingMatch) != symbols.end());
        QCOMPARE(symbols, testExchange().expectedBuyingOpportunitySymbols());
        // Exactly one rate-limit line, and no indicator-failure line, since the retry succeeded.
        QCOMPARE(lines.filter(QStringLiteral("请求过于频繁")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("计算技术指标失败")).size(), 0);

        // Nothing went out until the pause had passed, and the contract was asked again.
        const std::vector<LocalExchange::RecordedRequest> all = testExchange().requests();
        const auto limited = std::find_if(all.begin(), all.end(), [status](const auto &request) {
            return request.status == status;
        });
        QVERIFY(limited != all.end());
        QVERIFY(limited + 1 != all.end());
        // The next recorded request must come at least 380 ms after the refusal, allowing 20 ms
        // short of the 400 ms pause.
        QVERIFY2((limited + 1)->atMs - limited->atMs >= 380, QByteArray::number(qint64((limited + 1)->atMs - limited->atMs)));
        // The request right after the refusal repeats the same target, so the refused contract is
        // asked again before any other.
        QCOMPARE((limited + 1)->target, limited->target);
    }

    // Two ways every ticker request can fail: a 503 status, or a body that does not decode. Each
    // gives its own full error text.
    void scanWhoseEveryRequestFailedIsAnError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("unavailable") << 503 << int(LocalExchange::Fault::Body::ExchangeError)
                                     << QStringLiteral("扫描失败: API错误: 503");
        QTest::newRow("undecodable")
            << 0 << int(LocalExchange::Fault::Body::Malformed)
            << QStringLiteral("扫描失败: The data couldn’t be read because it isn’t in the correct format.");
    }

    // When every ticker request fails, the run ends in error with no matches and no completed
    // flag. The scanned and total counts still agree at the end.
    void scanWhoseEveryRequestFailedIsAnError()
    {
        QFETCH(int, status);
        QFETCH(int, body);
        QFETCH(QString, error);
        const std::shared_ptr<Model> model = makeScanModel();
        LocalExchange::Fault fault;
        fault.status = status;
        fault.body = LocalExchange::Fault::Body(body);
        testExchange().setFault("/fapi/v1/ticker/24hr", fault);
        QVERIFY(runScan(*model));
        QCOMPARE(model->errorMessage(), error);
        QVERIFY(model->opportunities().empty());
        QCOMPARE(model->hasInitialData(), false);
        QCOMPARE(model->isLoading(), false);
        QCOMPARE(model->scannedCount(), model->totalCount());
    }

    // Slows each ticker reply by 40 ms, releases the model after three contracts, and checks that
    // the walk stops instead of going on through the list.
    void releasedModelStopsAtTheNextContract()
    {
        std::shared_ptr<Model> model = makeScanModel();
        LocalExchange::Fault slow;
        slow.delayMs = 40;
        testExchange().setFault("/fapi/v1/ticker/24hr", slow);
        model->scanBuyingOpportunities();
        QTRY_VERIFY_WITH_TIMEOUT(model->scannedCount() >= 3, vantorel::test::kScanTimeoutMs);
        const int scanned = model->scannedCount();
        model.reset();
        WAIT_FOR_WORKERS();
        // Only the contract in flight may have been asked after the release.
        std::set<std::string> asked;
        for (const auto &request : requestsOf("/fapi/v1/ticker/24hr"))
            asked.insert(request.symbol);
        // Allows the scanned contracts plus two: the one in flight at the release, and one asked
        // before the count caught up.
        QVERIFY2(int(asked.size()) <= scanned + 2, QByteArray::number(int(asked.size())));
        QVERIFY(int(asked.size()) < scanListSize());
    }

    // A 429 with a 600-second retry-after closes the exchange's rate-limit gate. The model is then
    // released while its worker waits.
    void releasedModelStopsWhilePausedByTheExchange()
    {
        // An exchange of its own: its pause must not hold up the other tests' exchange.
        LocalExchange::Options exchangeOptions;
        exchangeOptions.contracts = 80;
        LocalExchange exchange(exchangeOptions);
        LocalExchange::Fault limited;
        limited.status = 429;
        limited.retryAfterSeconds = 600;
        exchange.setFault("/fapi/v1/ticker/24hr", limited);
        // Gets the gate for this exchange's address, so the test can see when the 429 has closed
        // it.
        const std::shared_ptr<RateLimitGate> gate = RateLimitGate::forExchange(exchange.baseURL());

        Model::Options options;
        options.client = std::make_shared<BinanceAPI>(exchange.baseURL());
        std::shared_ptr<Model> model = vantorel::makeModel<Model>(options);
        ConsoleCapture console;
        model->scanBuyingOpportunities();
        QTRY_VERIFY_WITH_TIMEOUT(!gate->isOpen(), vantorel::test::kScanTimeoutMs);
        // Shows a worker is still running, waiting out the pause, at the moment of release.
        QVERIFY(vantorel::ModelTask::activeCount() > 0);
        const int requestsBefore = int(exchange.requests().size());

        // Let go while the worker waits out the ten-minute pause: it ends long before that.
        model.reset();
        WAIT_FOR_WORKERS();
        // The gate stays closed, yet no request went out after the release, and only one
        // rate-limit line was printed.
        QVERIFY(!gate->isOpen());
        QCOMPARE(int(exchange.requests().size()), requestsBefore);
        QCOMPARE(console.lines().filter(QStringLiteral("请求过于频繁")).size(), 1);
    }

    // Drives the scan step directly on scripted contracts to check the "USDC" filter, the turnover
    // threshold, and that funding is asked only for matches.
    void scanFiltersAndThresholds()
    {
        ScriptedAPI api;
        for (const char *symbol : {"BTCUSDC", "USDCBTC", "usdcUSDT", Planted::kBuyingMatch, Planted::kBuyingMacdJustAbove,
                                   "NANVOLUSDT", Planted::kBuyingDowntrend, "GONEUSDT"})
            api.contracts.push_back(perpetual(symbol));
        api.turnover = {{"usdcUSDT", "5"},
                        {Planted::kBuyingMatch, "20000000"},
                        {Planted::kBuyingMacdJustAbove, "19999999.99"},
                        {"NANVOLUSDT", "NaN"},
                        {Planted::kBuyingDowntrend, "20000000.00"}};
        // A default stop_token never asks for a stop, so this run can be stopped only by its own
        // outcome.
        vantorel::ScanRun run(api, std::stop_token{});
        std::vector<int> counted;
        std::vector<std::string> progress;
        std::vector<BuyingOpportunityItemInline> found;
        BuyingOpportunityScan::Steps steps;
        steps.counted = [&](int total) { counted.push_back(total); return true; };
        steps.progress = [&](int, const std::string &symbol) { progress.push_back(symbol); return true; };
        steps.found = [&](const BuyingOpportunityItemInline &record) { found.push_back(record); return true; };
        const vantorel::SnapshotTime at = vantorel::systemNow();
        // The clock returns a fixed time, so the found record's lastUpdate can be compared
        // exactly.
        const ScanOutcome outcome = BuyingOpportunityScan::run(run, [at] { return at; }, steps);

        QCOMPARE(int(outcome.kind), int(ScanOutcome::Kind::finished));
        // Of eight contracts, BTCUSDC and USDCBTC are dropped. The match is case-sensitive, so
        // lowercase usdcUSDT stays, and six are counted.
        QCOMPARE(counted, std::vector<int>{6}); // the two symbols holding "USDC" are left out
        QCOMPARE(progress.front(), std::string("usdcUSDT"));
        QCOMPARE(api.statsAsked, progress);
        // Only turnovers of at least 20,000,000 get a candle request.
        std::set<std::string> candles;
        for (const auto &request : requestsOf("/fapi/v1/klines"))
            candles.insert(request.symbol);
        // Turnovers are "5", "20000000", "19999999.99", "NaN", "20000000.00", and missing for
        // GONEUSDT. Only the two at or above 20,000,000 get candles.
        QCOMPARE(candles, (std::set<std::string>{Planted::kBuyingMatch, Planted::kBuyingDowntrend}));
        // Only the match asks for funding; the downtrend contract has candles but is not a match.
        QCOMPARE(api.fundingAsked, std::vector<std::string>{Planted::kBuyingMatch});
        QCOMPARE(found.size(), size_t(1));
        const BuyingOpportunityItemInline &record = found[0];
        QCOMPARE(record.symbol, std::string(Planted::kBuyingMatch));
        QCOMPARE(record.price, std::string("0.25"));
        QCOMPARE(record.priceChangePercent, std::string("1.5"));
        QCOMPARE(record.fundingRate, std::string("-0.0001"));
        QCOMPARE(record.volume, std::string("20000000"));
        QCOMPARE(record.lastUpdate, at);
        QVERIFY(record.stochRSI >= 0 && record.stochRSI < 5 && record.macd > 0);

        // Nothing left once "USDC" is filtered out: nothing could be tested, so the scan fails
        // at once with no further request and counts nothing.
        ScriptedAPI onlyUsdc;
        onlyUsdc.contracts = {perpetual("BTCUSDC"), perpetual("ETHUSDC")};
        counted.clear();
        progress.clear();
        vantorel::ScanRun usdcRun(onlyUsdc, std::stop_token{});
        // With only USDC symbols nothing remains to test. The scan must fail with its no-data text
        // and call none of the steps.
        const ScanOutcome nothingToScan = BuyingOpportunityScan::run(usdcRun, vantorel::systemNow, steps);
        QCOMPARE(int(nothingToScan.kind), int(ScanOutcome::Kind::failed));
        QCOMPARE(nothingToScan.error, std::string("没有可用数据"));
        QVERIFY(counted.empty() && progress.empty() && onlyUsdc.statsAsked.empty());
    }

    // Worked cases for each formatter. Price shows six decimals. Change shows a signed two-decimal
    // percent, turning -0.000 into "+0.00%" while -0.004 stays "-0.00%". Funding is scaled by 100
    // to four decimals. Volume uses K, M or B, where 999999999.999 shows "1000.00M" because the
    // unit is chosen before rounding. Text that does not parse is shown mostly as given.
    void formattedTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("price") << "price" << "12.5" << "12.500000";
        QTest::newRow("price not a number") << "price" << "abc" << "abc";
        QTest::newRow("change up") << "change" << "2.5" << "+2.50%";
        QTest::newRow("change down") << "change" << "-1.234" << "-1.23%";
        QTest::newRow("change zero") << "change" << "0" << "+0.00%";
        QTest::newRow("change negative zero") << "change" << "-0.000" << "+0.00%";
        QTest::newRow("change tiny negative") << "change" << "-0.004" << "-0.00%";
        QTest::newRow("change not a number") << "change" << "n/a" << "n/a%";
        QTest::newRow("funding") << "funding" << "0.0001" << "+0.0100%";
        QTest::newRow("funding negative") << "funding" << "-0.00025" << "-0.0250%";
        QTest::newRow("funding placeholder") << "funding" << "0" << "+0.0000%";
        QTest::newRow("funding negative zero") << "funding" << "-0.00000000" << "+0.0000%";
        QTest::newRow("funding not a number") << "funding" << "x" << "0.0000%";
        QTest::newRow("volume millions") << "volume" << "25000000" << "25.00M";
        QTest::newRow("volume billions") << "volume" << "1500000000" << "1.50B";
        QTest::newRow("volume one billion") << "volume" << "1000000000" << "1.00B";
        QTest::newRow("volume just below a billion") << "volume" << "999999999.999" << "1000.00M";
        QTest::newRow("volume thousands") << "volume" << "1500" << "1.50K";
        QTest::newRow("volume small") << "volume" << "999" << "999";
        QTest::newRow("volume not a number") << "volume" << "--" << "--";
    }

    // Sets only the row's field on a default record, so each formatter is checked on its own.
    void formattedTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        BuyingOpportunityItemInline record;
        const std::string value = text.toStdString();
        std::string actual;
        if (field == "price") {
            record.price = value;
            actual = record.formattedPrice();
        } else if (field == "change") {
            record.priceChangePercent = value;
            actual = record.formattedPriceChange();
        } else if (field == "funding") {
            record.fundingRate = value;
            actual = record.formattedFundingRate();
        } else {
            record.volume = value;
            actual = record.formattedVolume();
        }
        QCOMPARE(QString::fromStdString(actual), expected);
    }

    // Encoding keys by field name, stores lastUpdate as seconds from the reference date, and
    // round-trips to an equal record. Decoding rejects text in a number field and a missing date,
    // and a NaN value cannot be encoded.
    void recordCodesByFieldNameAndHashesByValue()
    {
        const BuyingOpportunityItemInline record{"AUSDT", "1.2345", "-0.50", "0", 3.25, 0.0125, "25000000",
                                                 vantorel::fromReferenceDateSeconds(740'000'000.25)};
        const std::optional<QJsonObject> object = record.encoded();
        QVERIFY(object);
        QCOMPARE(object->keys(), (QStringList{"fundingRate", "lastUpdate", "macd", "price", "priceChangePercent",
                                              "stochRSI", "symbol", "volume"}));
        QCOMPARE(object->value(QStringLiteral("lastUpdate")).toDouble(), 740'000'000.25);
        QCOMPARE(object->value(QStringLiteral("stochRSI")).toDouble(), 3.25);
        QCOMPARE(BuyingOpportunityItemInline::decoded(*object), std::optional<BuyingOpportunityItemInline>(record));

        QJsonObject textForNumber = *object;
        textForNumber.insert(QStringLiteral("macd"), QStringLiteral("0.0125"));
        QVERIFY(!BuyingOpportunityItemInline::decoded(textForNumber));
        QJsonObject noDate = *object;
        noDate.remove(QStringLiteral("lastUpdate"));
        QVERIFY(!BuyingOpportunityItemInline::decoded(noDate));
        BuyingOpportunityItemInline unencodable = record;
        unencodable.macd = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!unencodable.encoded());

        // The hash must change with stochRSI and with lastUpdate, so records differing only in
        // those fields hash apart.
        const std::hash<BuyingOpportunityItemInline> hash;
        BuyingOpportunityItemInline same = record;
        QCOMPARE(hash(same), hash(record));
        same.stochRSI = 3.5;
        QVERIFY(hash(same) != hash(record));
        BuyingOpportunityItemInline later = record;
        later.lastUpdate += std::chrono::seconds(1);
        QVERIFY(hash(later) != hash(record));
    }
};

namespace {
// Sizes the test exchange at 120 contracts for this test program before it starts.
const vantorel::test::TestSetup exchangeOptions([] {
    LocalExchange::Options options;
    options.contracts = 120;
    vantorel::test::setTestExchangeOptions(options);
});
} // namespace

// Registers the test class with the project's test runner.
VANTOREL_TEST(BuyingOpportunityInlineDataModelTest)

#include "BuyingOpportunityInlineDataModelTest.moc"
