// A scan's request sequence against the local exchange with 20 ms of injected latency per
// reply: per contract the 24-hour ticker, the position ratio, the premium index and the
// account ratio, one after another through BinanceAPI, as the holdings scan sends them.
// Reports the measured time over requests x latency; 1.00 means the client and the
// exchange add nothing to the network's own delay (goal: at most 1.05).
#include "SilencedStdout.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "support/LocalExchange.h"
#include "SilencedStdout.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kLatencyMs = 20;
LocalExchange *g_exchange = nullptr;

void BM_ScanReplay(benchmark::State &state)
{
    const int contracts = static_cast<int>(state.range(0));
    const auto perpetuals = g_exchange->market().tradingPerpetuals();
    BinanceAPI api;
    const SilencedStdout silenced;
    api.checkConnection(); // the connection every later request reuses
    g_exchange->clearRequests();
    int64_t requests = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < contracts; ++i) {
            const std::string &symbol = perpetuals[static_cast<size_t>(i) % perpetuals.size()]->symbol;
            benchmark::DoNotOptimize(api.fetch24hrStats(symbol));
            benchmark::DoNotOptimize(api.fetchTopTraderRatio(symbol));
            benchmark::DoNotOptimize(api.fetchFundingRate(symbol));
            benchmark::DoNotOptimize(api.fetchTopTraderAccountRatio(symbol));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        requests += 4 * contracts;
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["ratio"] = seconds / (static_cast<double>(requests) * kLatencyMs / 1000.0);
    state.counters["connections"] = g_exchange->connectionCount();
}
BENCHMARK(BM_ScanReplay)->Arg(25)->Arg(60)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    LocalExchange::Options options;
    options.latencyMs = kLatencyMs;
    LocalExchange exchange(options);
    g_exchange = &exchange;
    const UrlSessionScope session;
    // Must happen before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", exchange.baseURL().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_exchange = nullptr;
    return 0;
}
