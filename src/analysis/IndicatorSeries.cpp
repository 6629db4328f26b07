/*
 * Builds the indicator series that the scan and the quantitative analysis share: EMA, SMA, Wilder
 * RSI and the stochastic of an RSI series. Each builder returns an empty vector for a non-positive
 * period or too short an input. Otherwise it emits one value per input position, from the first
 * full window to the last input, so series of different periods line up at their ends.
 * calculateRSI feeds stochasticOfRSI.
 */
#include "IndicatorSeries.h"

#include <algorithm>
#include <cstddef>

namespace vantorel::indicators {

std::vector<double> calculateEMASequence(const std::vector<double> &prices, int period)
{
    std::vector<double> ema;
    // The period <= 0 test must short-circuit first, because a negative period cast to size_t
    // would become a huge bound.
    if (period <= 0 || prices.size() < static_cast<size_t>(period))
        return ema;
    const auto n = static_cast<size_t>(period);
    // Smoothing factor: period 12 gives k = 2/13 ≈ 0.154, so each new price weighs about 15 % and
    // the previous EMA the rest.
    const double k = 2.0 / (period + 1);
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += prices[i];
    ema.reserve(prices.size() - n + 1);
    // The seed sits at input index period - 1; prices 1, 2, 3 with period 3 give a seed of 2 and a
    // one-element result.
    ema.push_back(sum / period);
    for (size_t i = n; i < prices.size(); ++i)
        ema.push_back(prices[i] * k + ema.back() * (1 - k));
    return ema;
}

std::vector<double> calculateSMA(const std::vector<double> &values, int period)
{
    std::vector<double> sma;
    if (period <= 0 || values.size() < static_cast<size_t>(period))
        return sma;
    const auto n = static_cast<size_t>(period);
    sma.reserve(values.size() - n + 1);
    // i is the last index of each window, which covers i + 1 - period .. i; each sum is rebuilt
    // from scratch rather than kept as a running total.
    for (size_t i = n - 1; i < values.size(); ++i) {
        double sum = 0;
        for (size_t j = i + 1 - n; j <= i; ++j)
            sum += values[j];
        sma.push_back(sum / period);
    }
    return sma;
}

namespace {

double rsiValue(double averageGain, double averageLoss)
{
    // A zero average loss would divide by zero, so it maps straight to 100, even when the gain is
    // 0 too; gain 2 and loss 1 give RS 2 and an RSI of 66.67.
    if (averageLoss == 0)
        return 100;
    return 100 - 100 / (1 + averageGain / averageLoss);
}

} // namespace

std::vector<double> calculateRSI(const std::vector<double> &prices, int period)
{
    std::vector<double> rsi;
    // RSI needs period changes, that is period + 1 prices, so period >= count returns empty.
    if (period <= 0 || prices.size() <= static_cast<size_t>(period))
        return rsi;
    const auto n = static_cast<size_t>(period);
    const size_t changes = prices.size() - 1;
    std::vector<double> gains(changes);
    std::vector<double> losses(changes);
    for (size_t i = 1; i < prices.size(); ++i) {
        const double change = prices[i] - prices[i - 1];
        // A rise of 2 gives gain 2 and loss 0, a fall of 3 gives gain 0 and loss 3, and no change
        // gives 0 to both.
        gains[i - 1] = std::max(change, 0.0);
        losses[i - 1] = std::max(-change, 0.0);
    }
    double gainSum = 0;
    double lossSum = 0;
    for (size_t i = 0; i < n; ++i) {
        gainSum += gains[i];
        lossSum += losses[i];
    }
    double averageGain = gainSum / period;
    double averageLoss = lossSum / period;
    rsi.reserve(prices.size() - n);
    rsi.push_back(rsiValue(averageGain, averageLoss));
    // Wilder smoothing keeps weight (period - 1)/period on the old average: with period 14,
    // average gain 1 and a new gain of 15 give (13 + 15)/14 = 2.
    for (size_t i = n; i < changes; ++i) {
        averageGain = (averageGain * (period - 1) + gains[i]) / period;
        averageLoss = (averageLoss * (period - 1) + losses[i]) / period;
        rsi.push_back(rsiValue(averageGain, averageLoss));
    }
    return rsi;
}

std::vector<double> stochasticOfRSI(const std::vector<double> &rsi, int window)
{
    std::vector<double> series;
    // Output starts at i = window, so exactly window RSI values give an empty series.
    if (window <= 0 || rsi.size() <= static_cast<size_t>(window))
        return series;
    const auto w = static_cast<size_t>(window);
    series.reserve(rsi.size() - w);
    for (size_t i = w; i < rsi.size(); ++i) {
        const auto first = rsi.begin() + static_cast<std::ptrdiff_t>(i + 1 - w);
        const auto last = rsi.begin() + static_cast<std::ptrdiff_t>(i + 1);
        const auto [lowest, highest] = std::minmax_element(first, last);
        // A flat window gives 0.5 instead of dividing by zero; a window with minimum 20 and
        // maximum 80 and a current value of 65 gives (65 - 20)/60 = 0.75.
        series.push_back(*highest != *lowest ? (rsi[i] - *lowest) / (*highest - *lowest) : 0.5);
    }
    return series;
}

} // namespace vantorel::indicators
