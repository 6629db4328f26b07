/*
 * Computes RSI, EMA, MACD and a StochRSI reading from a series of closes, oldest first. rsi turns
 * each step into a gain and a loss, seeds both averages with simple means over the first period
 * steps, then smooths every later step the Wilder way. ema seeds with the mean of the first period
 * prices, and macd subtracts the newest 26-period EMA from the newest 12-period one.
 * buyingIndicators runs 14-period RSI values through a rolling min-max window of 14 and pairs the
 * newest reading with macd.
 */
#include "SyntheticMarketIndicators.h"

#include <algorithm>

namespace synthetic_indicators {

namespace {

double rsiValue(double avgGain, double avgLoss)
{
    // A zero average loss gives 100 even when the gains are zero too, so a flat stretch reads 100
    // instead of dividing by zero.
    return avgLoss == 0 ? 100.0 : 100.0 - 100.0 / (1.0 + avgGain / avgLoss);
}

} // namespace

std::vector<double> rsi(const std::vector<double> &prices, int period)
{
    const int n = static_cast<int>(prices.size());
    // At least period + 1 prices are needed, so that the seed window of period changes exists.
    if (period <= 0 || period >= n)
        return {};
    std::vector<double> gains;
    std::vector<double> losses;
    for (int i = 1; i < n; ++i) {
        const double change = prices[i] - prices[i - 1];
        gains.push_back(std::max(change, 0.0));
        losses.push_back(std::max(-change, 0.0));
    }
    double gainSum = 0;
    double lossSum = 0;
    for (int i = 0; i < period; ++i) {
        gainSum += gains[i];
        lossSum += losses[i];
    }
    double avgGain = gainSum / period;
    double avgLoss = lossSum / period;
    std::vector<double> values{rsiValue(avgGain, avgLoss)};
    // For example, 20 prices with period 14 give 19 changes, one seeded value and 5 smoothed ones:
    // 6 values, which is n - period.
    for (size_t i = static_cast<size_t>(period); i < gains.size(); ++i) {
        avgGain = (avgGain * (period - 1) + gains[i]) / period;
        avgLoss = (avgLoss * (period - 1) + losses[i]) / period;
        values.push_back(rsiValue(avgGain, avgLoss));
    }
    return values;
}

std::vector<double> ema(const std::vector<double> &prices, int period)
{
    if (period <= 0 || static_cast<int>(prices.size()) < period)
        return {};
    const double k = 2.0 / (period + 1);
    double sum = 0;
    for (int i = 0; i < period; ++i)
        sum += prices[i];
    std::vector<double> values{sum / period};
    for (size_t i = static_cast<size_t>(period); i < prices.size(); ++i)
        values.push_back(prices[i] * k + values.back() * (1 - k));
    return values;
}

double macd(const std::vector<double> &prices)
{
    if (prices.size() < 26)
        return -1;
    return ema(prices, 12).back() - ema(prices, 26).back();
}

StochRsiMacd buyingIndicators(const std::vector<double> &closes)
{
    if (closes.size() < 30)
        return {};
    const std::vector<double> rsiValues = rsi(closes, 14);
    double last = 0;
    // With 30 or more closes there are at least 16 RSI values, so this loop runs; each pass
    // overwrites last, and only the window ending at the newest RSI value counts.
    for (size_t i = 14; i < rsiValues.size(); ++i) {
        const auto [lowest, highest] = std::minmax_element(rsiValues.begin() + (i - 13), rsiValues.begin() + i + 1);
        // The value is scaled to 0..1 between the window's low and high, so the newest RSI at its
        // window's low reads 0 and at its high reads 100.
        const double value = *highest != *lowest ? (rsiValues[i] - *lowest) / (*highest - *lowest) : 0.5;
        last = value * 100;
    }
    return {last, macd(closes)};
}

} // namespace synthetic_indicators
