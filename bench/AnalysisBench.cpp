// Time of one analysis's computation, network left out: a factor analysis of 200 klines with
// six factors (alignment of four 200-sample histories plus every statistic) and a
// quantitative analysis of 500 klines with both indicators. The goal is under 1 ms each.

#include "analysis/FactorAlignment.h"
#include "analysis/FactorAnalysisEngine.h"
#include "analysis/TechnicalEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace vantorel::factor;

namespace {

// Origin of the synthetic time grid in milliseconds; every kline and history timestamp is an
// offset from it.
constexpr int64_t kStartMs = 1'718'000'000'000;
constexpr int64_t kFifteenMinutes = 15 * 60 * 1000;

struct FactorInput
{
    std::vector<KlineSample> klines;
    FactorHistories histories;
    std::vector<std::string> names;
};

// 200 fifteen-minute klines on a random walk; histories on the same grid with about one
// sample in ten missing, funding every eight hours.
FactorInput makeFactorInput()
{
    // A fixed seed makes every run benchmark the same prices, gaps and values.
    std::mt19937_64 random(7);
    std::normal_distribution<double> step(0, 0.004);
    std::uniform_real_distribution<double> uniform(0, 1);
    FactorInput input;
    double price = 65000;
    for (int i = 0; i < 200; ++i) {
        // Multiplying by exp of a normal step with standard deviation 0.004 keeps the price
        // positive.
        price *= std::exp(step(random));
        // For i = 0 the close time is kStartMs + 899999, one millisecond before the history sample
        // at kStartMs + 900000.
        const int64_t closeTime = kStartMs + (i + 1) * kFifteenMinutes - 1;
        // The high is 0.3% above the close, the low 0.4% below, and the volume lies in [1000,
        // 1500).
        input.klines.push_back({closeTime, price * 1.003, price * 0.996, price, 1000 + 500 * uniform(random)});
        const int64_t sampleTime = kStartMs + (i + 1) * kFifteenMinutes;
        // Each history drops a sample independently with probability 0.1, so the three series have
        // different gaps.
        if (uniform(random) > 0.1)
            input.histories.openInterest.push_back({sampleTime, 80000 + 1000 * uniform(random)});
        if (uniform(random) > 0.1)
            input.histories.accountRatio.push_back({sampleTime, 0.8 + 0.6 * uniform(random)});
        if (uniform(random) > 0.1)
            input.histories.positionRatio.push_back({sampleTime, 0.8 + 0.6 * uniform(random)});
    }
    constexpr int64_t kEightHours = 8 * 3600 * 1000LL;
    for (int64_t i = 0; i < 200; ++i)
        input.histories.fundingRate.push_back({kStartMs - (200 - i) * kEightHours + 60 * kEightHours / 8, 0.0001});
    input.names = {kVolume, kOpenInterest, kFundingRate, kAccountRatio, kPositionRatio, kVolatility};
    return input;
}

void factorAnalysis(benchmark::State &state)
{
    // The input is built outside the timed loop, so only alignment and statistics are measured.
    const FactorInput input = makeFactorInput();
    for (auto _ : state) {
        const std::vector<FactorData> rows = alignFactorRows(input.klines, input.histories, 900);
        // DoNotOptimize keeps the result from being discarded as unused.
        benchmark::DoNotOptimize(performStatisticalAnalysis(rows, input.names));
    }
}
BENCHMARK(factorAnalysis)->Unit(benchmark::kMicrosecond);

void factorAlignmentOnly(benchmark::State &state)
{
    const FactorInput input = makeFactorInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(alignFactorRows(input.klines, input.histories, 900));
}
BENCHMARK(factorAlignmentOnly)->Unit(benchmark::kMicrosecond);

void factorStatisticsOnly(benchmark::State &state)
{
    const FactorInput input = makeFactorInput();
    // Rows are aligned once here, so this benchmark times the statistics alone.
    const std::vector<FactorData> rows = alignFactorRows(input.klines, input.histories, 900);
    for (auto _ : state)
        benchmark::DoNotOptimize(performStatisticalAnalysis(rows, input.names));
}
BENCHMARK(factorStatisticsOnly)->Unit(benchmark::kMicrosecond);

void quantitativeAnalysis(benchmark::State &state)
{
    std::mt19937_64 random(11);
    std::normal_distribution<double> step(0, 0.004);
    std::vector<double> closes;
    double price = 3500;
    for (int i = 0; i < 500; ++i) {
        price *= std::exp(step(random));
        closes.push_back(price);
    }
    for (auto _ : state) {
        // Both indicators run on the same 500 closes in each iteration.
        benchmark::DoNotOptimize(vantorel::technical::calculateTechnicalIndicator("MACD", closes));
        benchmark::DoNotOptimize(vantorel::technical::calculateTechnicalIndicator("StochRSI", closes));
    }
}
BENCHMARK(quantitativeAnalysis)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
