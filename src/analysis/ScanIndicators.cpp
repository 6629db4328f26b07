/*
 * Computes the scan's two per-contract numbers from closes by delegating to the shared indicator
 * builders; indicatorsFromCloses is the entry point.
 */
#include "ScanIndicators.h"

#include "IndicatorSeries.h"

#include <cstddef>

namespace vantorel::scan {

std::vector<double> calculateRSI(const std::vector<double> &prices, int period)
{
    return indicators::calculateRSI(prices, period);
}

std::vector<double> calculateEMA(const std::vector<double> &prices, int period)
{
    return indicators::calculateEMASequence(prices, period);
}

double calculateMACD(const std::vector<double> &prices)
{
    if (prices.size() < 26)
        return -1;
    const std::vector<double> ema12 = calculateEMA(prices, 12);
    const std::vector<double> ema26 = calculateEMA(prices, 26);
    // Both EMAs end at the same newest price, so their last elements subtract directly.
    return ema12.back() - ema26.back();
}

ScanIndicators indicatorsFromCloses(const std::vector<double> &closes)
{
    if (closes.size() < static_cast<size_t>(kMinimumCandles))
        return kNoIndicators;
    const std::vector<double> rsi = calculateRSI(closes, 14);
    const std::vector<double> stochastic = indicators::stochasticOfRSI(rsi, 14);
    // 30 closes give 16 RSI values and 2 stochastic values, so back() always has an element.
    return {stochastic.back() * 100, calculateMACD(closes)};
}

} // namespace vantorel::scan
