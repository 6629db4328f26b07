/*
 * Drives the local exchange through the real client and through raw HTTP. It checks the contract
 * and ticker lists against the synthetic market, every path against the client's strict decoders,
 * the exchange's error replies, the request log, the per-path weight header, the scans' expected
 * results and many concurrent clients. Most tests use the process-wide sharedExchange, so tests
 * that read its request log call clearRequests first. The weight test builds its own exchange so
 * that its running total starts at zero.
 */
#include "LocalExchangeTestEnvironment.h"

#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "client/WireRecords.h"
#include "core/Decimal.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using P = PlantedSymbols;

// Returns the ApiError that the call throws. If nothing is thrown, it records a test failure and
// returns a placeholder error so the caller can go on.
ApiError errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ApiError &error) {
        return error;
    }
    ADD_FAILURE() << "no ApiError";
    return ApiError("none", 0, "");
}

} // namespace

TEST(LocalExchange, servesTheContractListAndAllTickersThroughTheClient)
{
    BinanceAPI api(sharedExchange().baseURL());
    EXPECT_TRUE(api.checkConnection());
    const SyntheticMarket &market = sharedExchange().market();

    // The client keeps only trading perpetuals, in the market's order, so the two lists match
    // index by index.
    const std::vector<FuturesSymbol> symbols = api.fetchAllSymbols();
    const auto perpetuals = market.tradingPerpetuals();
    ASSERT_EQ(symbols.size(), perpetuals.size());
    for (size_t i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(symbols[i].symbol, perpetuals[i]->symbol);

    // The raw list holds what the client filters out.
    const auto info = decodeRecord<ExchangeInfo>(UrlSession::get(sharedExchange().baseURL() + "/fapi/v1/exchangeInfo").body);
    EXPECT_EQ(info.symbols.size(), market.contracts().size());
    EXPECT_GT(info.symbols.size(), symbols.size());

    const std::vector<Symbol24hrStats> tickers = api.fetchAll24hrStats();
    const auto withData = std::count_if(market.contracts().begin(), market.contracts().end(),
                                        [](const auto &c) { return c.hasMarketData(); });
    // The all-symbols ticker lists only the contracts that have market data.
    EXPECT_EQ(static_cast<long>(tickers.size()), withData);
    const auto btc = std::find_if(tickers.begin(), tickers.end(), [](const auto &t) { return t.symbol == "BTCUSDT"; });
    ASSERT_NE(btc, tickers.end());
    EXPECT_EQ(btc->quoteVolume, api.fetch24hrStats("BTCUSDT").quoteVolume);
}

TEST(LocalExchange, everyPathDecodesWithTheClientsStrictDecoders)
{
    BinanceAPI api(sharedExchange().baseURL());
    // The symbols cover a digit-led symbol, a contract whose histories have gaps, and a
    // USDC-quoted perpetual.
    for (const char *symbol : {"BTCUSDT", "1000PEPEUSDT", P::kHistoryGaps, P::kUsdcPerpetual}) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(api.fetch24hrStats(symbol).symbol, symbol);
        EXPECT_EQ(api.fetchFundingRate(symbol).symbol, symbol);
        EXPECT_EQ(api.fetchTopTraderRatio(symbol).symbol, symbol);
        EXPECT_EQ(api.fetchTopTraderAccountRatio(symbol).symbol, symbol);
        EXPECT_EQ(api.fetchOpenInterest(symbol).symbol, symbol);
        const auto daily = api.fetchDailyKline(symbol);
        ASSERT_TRUE(daily.has_value());
        // The daily kline is the still-open candle, so it closes after the market's now.
        EXPECT_GT(daily->closeTime, sharedExchange().market().nowMs());
        EXPECT_FALSE(api.fetchPositionRatioHistory(symbol, "15m", 200).empty());
        EXPECT_FALSE(api.fetchAccountRatioHistory(symbol, "4h", 200).empty());
        EXPECT_FALSE(api.fetchFundingRateHistory(symbol, 200).empty());
        EXPECT_FALSE(api.fetchOpenInterestHistory(symbol, "1h", 200).empty());
    }
    for (const auto &[interval, limit] : std::vector<std::pair<std::string, int>>{
             {"15m", 200}, {"15m", 500}, {"1h", 500}, {"4h", 100}, {"1d", 2}, {"1d", 1500}, {"1h", 1}}) {
        const auto candles = api.fetchKlines(api.klinesURL("ETHUSDT", interval, limit));
        EXPECT_EQ(static_cast<int>(candles.size()), limit) << interval;
        // Whatever the interval and limit, the last candle closes at the ticker's last price.
        EXPECT_EQ(candles.back().closePrice, api.fetch24hrStats("ETHUSDT").lastPrice);
    }
    // Period and limit honoured; delivery contracts have no funding.
    EXPECT_EQ(api.fetchPositionRatioHistory("BTCUSDT").size(), 24u);
    EXPECT_EQ(api.fetchOpenInterestHistory("BTCUSDT").size(), 200u);
    EXPECT_EQ(api.fetchFundingRateHistory("BTCUSDT").size(), 100u);
    EXPECT_EQ(api.fetchFundingRate("BTCUSDT_240628").lastFundingRate, "");
}

TEST(LocalExchange, answersBadRequestsWithTheExchangesErrors)
{
    BinanceAPI api(sharedExchange().baseURL());
    const ApiError unknown = errorOf([&] { api.fetch24hrStats("NOSUCHUSDT"); });
    EXPECT_EQ(unknown.code(), 400);
    // The message carries the HTTP status, not the exchange's own code from the body.
    EXPECT_EQ(unknown.message(), "API错误: 400");
    EXPECT_EQ(errorOf([&] { api.fetchTopTraderRatio("btcusdt"); }).code(), 400) << "symbols are case-sensitive";
    EXPECT_EQ(errorOf([&] { api.fetchFundingRate("NEWCOINUSDT"); }).code(), 400) << "not trading yet: no data";

    const std::string base = sharedExchange().baseURL();
    // Raw gets compare the exact JSON bodies. An invalid symbol, interval or limit gives 400 with
    // its own code, and an unknown path gives 404.
    const struct
    {
        std::string target;
        int status;
        std::string body;
    } cases[] = {
        {"/fapi/v1/ticker/24hr?symbol=NOSUCHUSDT", 400, R"({"code":-1121,"msg":"Invalid symbol."})"},
        {"/fapi/v1/klines?symbol=NOSUCHUSDT&interval=4h&limit=100", 400, R"({"code":-1121,"msg":"Invalid symbol."})"},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=3d&limit=10", 400, R"({"code":-1120,"msg":"Invalid interval."})"},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=1h&limit=1501", 400,
         R"({"code":-1130,"msg":"Data sent for parameter 'limit' is not valid."})"},
        {"/futures/data/topLongShortPositionRatio?symbol=BTCUSDT&period=1h&limit=0", 400,
         R"({"code":-1130,"msg":"Data sent for parameter 'limit' is not valid."})"},
        {"/fapi/v1/klines?interval=1h", 400,
         R"({"code":-1102,"msg":"Mandatory parameter 'symbol' was not sent, was empty/null, or malformed."})"},
        {"/fapi/v2/nothing", 404, R"({"code":-5000,"msg":"Path /fapi/v2/nothing, Method GET is invalid"})"},
    };
    for (const auto &c : cases) {
        const HttpReply reply = UrlSession::get(base + c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        EXPECT_EQ(reply.body, c.body) << c.target;
    }
}

TEST(LocalExchange, recordsEveryRequestWithItsTimeAndStatus)
{
    LocalExchange &exchange = sharedExchange();
    // Clearing first makes the log hold only the three requests below, in order.
    exchange.clearRequests();
    BinanceAPI api(sharedExchange().baseURL());
    api.fetch24hrStats("BTCUSDT");
    api.fetchTopTraderRatio("ETHUSDT");
    EXPECT_THROW(api.fetchFundingRate("NOSUCHUSDT"), ApiError);
    // Each record splits the target into path and query, names the symbol and keeps the reply
    // status; the recorded times never decrease.
    const auto requests = exchange.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/fapi/v1/ticker/24hr");
    EXPECT_EQ(requests[0].query, "symbol=BTCUSDT");
    EXPECT_EQ(requests[0].target, "/fapi/v1/ticker/24hr?symbol=BTCUSDT");
    EXPECT_EQ(requests[0].symbol, "BTCUSDT");
    EXPECT_EQ(requests[0].status, 200);
    // fetchTopTraderRatio adds period 5m and limit 1 by itself.
    EXPECT_EQ(requests[1].query, "symbol=ETHUSDT&period=5m&limit=1");
    EXPECT_EQ(requests[2].status, 400);
    EXPECT_LE(requests[0].atMs, requests[1].atMs);
    EXPECT_LE(requests[1].atMs, requests[2].atMs);
    EXPECT_EQ(exchange.requestCount("/futures/data/topLongShortPositionRatio"), 1);
    EXPECT_EQ(exchange.requestCount("/fapi/v1/ticker/24hr", "ETHUSDT"), 0);
    EXPECT_EQ(exchange.connectionCount(), 1) << "sequential requests share one kept-alive connection";
}

TEST(LocalExchange, reportsTheRequestWeightOfEachPath)
{
    // A fresh exchange, so the X-MBX-USED-WEIGHT-1M header is a running total from zero over this
    // test's requests only.
    LocalExchange exchange;
    // A plain httplib client reads the reply headers directly.
    httplib::Client client("127.0.0.1", exchange.port());
    // Kline weight follows the limit: below 100 weighs 1, 100 to 499 weighs 2, 500 to 1000 weighs
    // 5, above 1000 weighs 10, and no limit also weighs 5. Futures data and funding history add
    // nothing.
    const struct
    {
        const char *target;
        int weight;
    } cases[] = {
        {"/fapi/v1/ping", 1},
        {"/fapi/v1/exchangeInfo", 1},
        {"/fapi/v1/ticker/24hr?symbol=BTCUSDT", 1},
        {"/fapi/v1/ticker/24hr", 40},
        {"/fapi/v1/premiumIndex?symbol=BTCUSDT", 1},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=1d&limit=2", 1},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=4h&limit=100", 2},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=15m&limit=99", 1},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=15m&limit=499", 2},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=15m&limit=500", 5},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=15m&limit=1000", 5},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=15m&limit=1001", 10},
        {"/fapi/v1/klines?symbol=BTCUSDT&interval=15m", 5},
        {"/futures/data/topLongShortPositionRatio?symbol=BTCUSDT&period=5m&limit=1", 0},
        {"/fapi/v1/fundingRate?symbol=BTCUSDT&limit=100", 0},
    };
    int used = 0;
    for (const auto &c : cases) {
        const auto reply = client.Get(c.target);
        ASSERT_TRUE(reply) << c.target;
        // For example, after ping, exchangeInfo and one ticker the header reads 3, and the
        // all-symbol ticker then makes it 43.
        used += c.weight;
        EXPECT_EQ(reply->get_header_value("X-MBX-USED-WEIGHT-1M"), std::to_string(used)) << c.target;
    }
}

TEST(LocalExchange, scansThroughTheClientFindWhatTheExpectationsSay)
{
    LocalExchange &exchange = sharedExchange();
    BinanceAPI api(sharedExchange().baseURL());
    std::vector<std::string> holdings, funding;
    for (const FuturesSymbol &contract : api.fetchAllSymbols()) {
        const Symbol24hrStats stats = api.fetch24hrStats(contract.symbol);
        // value() throws if the text is not a decimal, and that fails the test.
        const double turnover = vantorel::parseDecimal(stats.quoteVolume).value();
        // Holdings need a non-USDC symbol, turnover of at least 10,000,000 and a top-trader ratio
        // below 1. Rows are kept in exchange order.
        if (contract.symbol.find("USDC") == std::string::npos && turnover >= 10'000'000 &&
            vantorel::parseDecimal(api.fetchTopTraderRatio(contract.symbol).longShortRatio).value() < 1.0)
            holdings.push_back(contract.symbol);
        // Funding needs turnover of at least 50,000,000 and a rate below -0.1 %. The rate is a
        // fraction, so -0.0012 becomes -0.12 and passes.
        if (turnover >= 50'000'000 && vantorel::parseDecimal(api.fetchFundingRate(contract.symbol).lastFundingRate).value() * 100 < -0.1)
            funding.push_back(contract.symbol);
    }
    EXPECT_EQ(holdings, exchange.expectedHoldingsSymbols());
    std::vector<std::string> expectedFunding = exchange.expectedFundingRateSymbols();
    // Both lists are sorted, so only membership is compared and order is ignored.
    std::sort(expectedFunding.begin(), expectedFunding.end());
    std::sort(funding.begin(), funding.end());
    EXPECT_EQ(funding, expectedFunding);
}

TEST(LocalExchange, answersManyConcurrentClientsAtOnce)
{
    LocalExchange &exchange = sharedExchange();
    exchange.clearRequests();
    LocalExchange::Fault slow; // replies that overlap, so the clients need their own connections
    slow.delayMs = 100;
    exchange.setFault("/fapi/v1/premiumIndex", slow);
    const auto perpetuals = exchange.market().tradingPerpetuals();
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    // 64 threads each use their own client and their own perpetual, so every symbol is asked for
    // exactly once.
    for (size_t i = 0; i < 64; ++i) {
        clients.emplace_back([&, i] {
            BinanceAPI api(sharedExchange().baseURL());
            const std::string &symbol = perpetuals[i]->symbol;
            // A thread counts only if the funding rate names its symbol and the daily kline is
            // present.
            if (api.fetchFundingRate(symbol).symbol == symbol && api.fetchDailyKline(symbol))
                ++answered;
        });
    }
    for (std::thread &t : clients)
        t.join();
    // Cleared only after every thread is joined, so no thread is still using the slow path.
    exchange.clearFaults();
    EXPECT_EQ(answered.load(), 64);
    EXPECT_EQ(exchange.requestCount("/fapi/v1/premiumIndex"), 64);
    EXPECT_GT(exchange.connectionCount(), 1);
}
