#pragma once

#include <vector>

// The two numbers the buying-opportunity scan tests per contract, from the closes of its
// last 4-hour candles: StochRSI on a 0..100 scale and the bare MACD line. These differ from
// the quantitative analysis's indicators (scale, what MACD returns), so they stay apart.
namespace vantorel::scan {

struct ScanIndicators
{
    double stochRSI = 100;
    double macd = -1;
    bool operator==(const ScanIndicators &) const = default;
};

// The answer whenever the values cannot be computed; it always fails the scan's test.
inline constexpr ScanIndicators kNoIndicators{100, -1};

// Fewer closes than this give kNoIndicators.
inline constexpr int kMinimumCandles = 30;

// RSI with period 14 over the closes, then the last StochRSI value (window 14, x 100) and
// the MACD line at the newest close; kNoIndicators for fewer than 30 closes.
ScanIndicators indicatorsFromCloses(const std::vector<double> &closes);

std::vector<double> calculateRSI(const std::vector<double> &prices, int period);
std::vector<double> calculateEMA(const std::vector<double> &prices, int period);
// EMA12 minus EMA26 at the newest price; -1 for fewer than 26 prices.
double calculateMACD(const std::vector<double> &prices);

// The scan keeps a contract only when both tests hold strictly.
constexpr bool passesScanTest(ScanIndicators indicators)
{
    return indicators.stochRSI < 5 && indicators.macd > 0;
}

} // namespace vantorel::scan
