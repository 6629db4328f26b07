// The market overview refresh and the holdings scan, run by their models against the
// local exchange with 20 ms of latency per reply.
// Market overview, at 100, 300 and 1,000 contracts: the refresh's time in round trips
// (time / latency) and over the bound of its request pool, 2 + per-contract requests / 16
// round trips (the contract list and the tickers one after another, then 16 requests at a
// time); goal: at most 1.1.
// Holdings: the scan's time over requests x latency; 1.00 means the model adds nothing to
// the network's own delay (goal: at most 1.05).
#include "SilencedStdout.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "screens/holdings/FuturesDataModel.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "runtime/ModelTask.h"
#include "support/LocalExchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace {

constexpr int kLatencyMs = 20;
LocalExchange *g_exchange = nullptr;

// Runs `start` and the event loop until `finished` is emitted; the seconds it took.
template <typename Model, typename Signal>
double timeUntil(Model &model, Signal finished, void (Model::*start)())
{
    QEventLoop loop;
    QObject::connect(&model, finished, &loop, &QEventLoop::quit);
    const auto begin = std::chrono::steady_clock::now();
    (model.*start)();
    loop.exec();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// One local exchange per market size, kept to the end (see main()).
LocalExchange &exchangeWith(int contracts)
{
    static std::map<int, LocalExchange *> exchanges;
    LocalExchange *&exchange = exchanges[contracts];
    if (!exchange) {
        LocalExchange::Options options;
        options.contracts = contracts;
        options.latencyMs = kLatencyMs;
        exchange = new LocalExchange(options);
    }
    return *exchange;
}

void BM_MarketOverviewRefresh(benchmark::State &state)
{
    LocalExchange &exchange = exchangeWith(static_cast<int>(state.range(0)));
    MarketOverviewDataModel::Options options;
    options.client = std::make_shared<BinanceAPI>(exchange.baseURL());
    auto model = vantorel::makeModel<MarketOverviewDataModel>(options);
    const SilencedStdout silenced;
    // One refresh first, not counted: it opens the connections every later refresh reuses.
    timeUntil(*model, &MarketOverviewDataModel::refreshEnded, &MarketOverviewDataModel::fetchMarketData);
    double seconds = 0;
    int64_t requests = 0;
    for (auto _ : state) {
        exchange.clearRequests();
        seconds += timeUntil(*model, &MarketOverviewDataModel::refreshEnded, &MarketOverviewDataModel::fetchMarketData);
        requests += static_cast<int64_t>(exchange.requests().size());
    }
    const double iterations = static_cast<double>(state.iterations());
    const double perRefresh = static_cast<double>(requests) / iterations;
    const double roundTrips = seconds / iterations / (kLatencyMs / 1000.0);
    const double bound = 2 + (perRefresh - 2) / 16;
    state.counters["requests"] = perRefresh;
    state.counters["roundTrips"] = roundTrips;
    state.counters["bound"] = bound;
    state.counters["overBound"] = roundTrips / bound;
    state.counters["gainers"] = static_cast<double>(model->topDailyGainers().size());
}
BENCHMARK(BM_MarketOverviewRefresh)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_HoldingsScan(benchmark::State &state)
{
    FuturesDataModel::Options options;
    options.client = std::make_shared<BinanceAPI>(g_exchange->baseURL());
    options.refreshInterval = std::chrono::hours(1);
    auto model = vantorel::makeModel<FuturesDataModel>(options);
    const SilencedStdout silenced;
    double seconds = 0;
    int64_t requests = 0;
    for (auto _ : state) {
        g_exchange->clearRequests();
        seconds += timeUntil(*model, &FuturesDataModel::scanEnded, &FuturesDataModel::scanData);
        requests += static_cast<int64_t>(g_exchange->requests().size());
    }
    state.counters["requests"] = static_cast<double>(requests) / static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds / (static_cast<double>(requests) * kLatencyMs / 1000.0);
    state.counters["rows"] = static_cast<double>(model->filteredSymbols().size());
}
BENCHMARK(BM_HoldingsScan)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The holdings scan saves its snapshot; keep it out of the user's own preferences.
    QStandardPaths::setTestModeEnabled(true);
    // Outlives the application object, whose end joins every request thread.
    const UrlSessionScope session;
    QCoreApplication app(argc, argv);
    LocalExchange::Options options;
    options.contracts = 300;
    options.latencyMs = kLatencyMs;
    // Never destroyed: the client's request threads keep their connections open to the end.
    g_exchange = new LocalExchange(options);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
