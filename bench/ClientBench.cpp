// Decoding throughput of the large replies, and the client's own cost per request on one
// kept-alive loopback connection.
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "client/WireRecords.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// An exchange-information reply with the exchange's full field set per contract.
std::string exchangeInfoBody(int contracts)
{
    std::string body = R"({"timezone":"UTC","serverTime":1700000000000,"futuresType":"U_MARGINED","rateLimits":[{"rateLimitType":"REQUEST_WEIGHT","interval":"MINUTE","intervalNum":1,"limit":2400}],"exchangeFilters":[],"assets":[{"asset":"USDT","marginAvailable":true,"autoAssetExchange":"-10000"}],"symbols":[)";
    for (int i = 0; i < contracts; ++i) {
        const std::string base = "COIN" + std::to_string(i);
        // A comma goes before every contract but the first, so the array stays valid JSON; zero
        // contracts leave an empty array.
        if (i > 0)
            body += ',';
        // Only the names change between contracts: i = 3 gives symbol and pair "COIN3USDT" and
        // base asset "COIN3". Every other field is the same, so the body grows linearly with the
        // count.
        body += R"({"symbol":")" + base + R"(USDT","pair":")" + base + R"(USDT","contractType":"PERPETUAL","deliveryDate":4133404800000,"onboardDate":1569398400000,"status":"TRADING","maintMarginPercent":"2.5000","requiredMarginPercent":"5.0000","baseAsset":")" + base + R"(","quoteAsset":"USDT","marginAsset":"USDT","pricePrecision":2,"quantityPrecision":3,"baseAssetPrecision":8,"quotePrecision":8,"underlyingType":"COIN","underlyingSubType":["Layer-1"],"settlePlan":0,"triggerProtect":"0.0500","liquidationFee":"0.012500","marketTakeBound":"0.05","maxMoveOrderLimit":10000,"filters":[{"minPrice":"556.80","maxPrice":"4529764","filterType":"PRICE_FILTER","tickSize":"0.10"},{"stepSize":"0.001","filterType":"LOT_SIZE","maxQty":"1000","minQty":"0.001"},{"stepSize":"0.001","filterType":"MARKET_LOT_SIZE","maxQty":"120","minQty":"0.001"},{"limit":200,"filterType":"MAX_NUM_ORDERS"},{"limit":10,"filterType":"MAX_NUM_ALGO_ORDERS"},{"notional":"100","filterType":"MIN_NOTIONAL"},{"multiplierDown":"0.9500","multiplierUp":"1.0500","multiplierDecimal":"4","filterType":"PERCENT_PRICE"},{"positionControlSide":"NONE","filterType":"POSITION_RISK_CONTROL"}],"orderTypes":["LIMIT","MARKET","STOP","STOP_MARKET","TAKE_PROFIT","TAKE_PROFIT_MARKET","TRAILING_STOP_MARKET"],"timeInForce":["GTC","IOC","FOK","GTX","GTD"],"permissionSets":["GRID","COPY"]})";
    }
    body += "]}";
    return body;
}

// A JSON array of 24-hour ticker objects named COIN<i>USDT, one per contract; zero contracts give
// "[]".
std::string allTickersBody(int contracts)
{
    std::string body = "[";
    for (int i = 0; i < contracts; ++i) {
        if (i > 0)
            body += ',';
        body += R"({"symbol":"COIN)" + std::to_string(i) + R"(USDT","priceChange":"-94.99999800","priceChangePercent":"-95.960","weightedAvgPrice":"0.29628482","lastPrice":"4.00000200","lastQty":"200.00000000","openPrice":"99.00000000","highPrice":"100.00000000","lowPrice":"0.10000000","volume":"8913.30000000","quoteVolume":"15.30000000","openTime":1499783499040,"closeTime":1499869899040,"firstId":28385,"lastId":28460,"count":76})";
    }
    return body + "]";
}

// The caller builds the body before the timed loop, so only decoding is timed. DoNotOptimize keeps
// each decoded result from being discarded.
template <typename Decode>
void decodeBench(benchmark::State &state, const std::string &body, Decode decode)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(body));
    // Iterations times body size lets the library report decoding speed in bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
    state.counters["bytes"] = static_cast<double>(body.size());
}

void BM_DecodeExchangeInfo(benchmark::State &state)
{
    // range(0) is the contract count passed with Arg below.
    decodeBench(state, exchangeInfoBody(static_cast<int>(state.range(0))),
                [](const std::string &body) { return decodeRecord<ExchangeInfo>(body); });
}
BENCHMARK(BM_DecodeExchangeInfo)->Arg(1150);

void BM_DecodeAllTickers(benchmark::State &state)
{
    decodeBench(state, allTickersBody(static_cast<int>(state.range(0))),
                [](const std::string &body) { return decodeRecordList<Symbol24hrStats>(body); });
}
BENCHMARK(BM_DecodeAllTickers)->Arg(450);

// main sets this before any benchmark runs and clears it after they have all finished.
TestServer *g_server = nullptr;

void BM_Sequential24hrStats(benchmark::State &state)
{
    TestServer::Reply reply;
    reply.body = R"({"symbol":"BTCUSDT","priceChangePercent":"0.275","lastPrice":"43750.10","openPrice":"43630.00","quoteVolume":"12873456789.55"})";
    // Every request to the ticker path gets this one small body, so the loop measures per-request
    // cost rather than decoding.
    g_server->setReply("/fapi/v1/ticker/24hr", reply);
    BinanceAPI api;
    // The client's console lines would measure the terminal, not the client.
    const int saved = dup(STDOUT_FILENO);
    // Flushing first sends earlier buffered output to the terminal before stdout is pointed at
    // /dev/null.
    std::fflush(stdout);
    std::freopen("/dev/null", "w", stdout);
    for (auto _ : state)
        benchmark::DoNotOptimize(api.fetch24hrStats("BTCUSDT"));
    // The client's buffered lines are flushed into /dev/null before the descriptor is put back, so
    // none of them reach the terminal.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // One item per request, so items per second is the request rate.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // The server's connection count is reported, so reuse of the kept-alive connection can be
    // checked.
    state.counters["connections"] = g_server->connectionCount();
}
// Real time is used because waiting on the loopback socket takes no CPU time on this thread.
BENCHMARK(BM_Sequential24hrStats)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    TestServer server;
    g_server = &server;
    const UrlSessionScope session;
    // The variable is set, replacing any earlier value, before any benchmark constructs a client.
    setenv("VANTOREL_API_BASE_URL", server.baseURL().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The pointer is cleared before the server is destroyed at the end of main.
    g_server = nullptr;
    return 0;
}
