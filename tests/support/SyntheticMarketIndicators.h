#pragma once

#include <vector>

// The buying-opportunity scan's 4-hour indicators, written out plainly so the expected
// results and the planted series come from the market's own numbers, not from the code
// under test. Pure functions; any thread.
namespace synthetic_indicators {

// Wilder's RSI seeded with simple means; n - period values, empty when period >= n or <= 0.
std::vector<double> rsi(const std::vector<double> &prices, int period);
// Mean-seeded EMA; n - period + 1 values, empty when n < period.
std::vector<double> ema(const std::vector<double> &prices, int period);
// EMA12 - EMA26 of the newest price; -1 for fewer than 26 prices.
double macd(const std::vector<double> &prices);

struct StochRsiMacd
{
    double stochRSI = 100;
    double macd = -1;
};
// StochRSI (0..100, 14 RSI values per window, 0.5 for a flat window) of the newest RSI and
// the MACD line; (100, -1) for fewer than 30 closes.
StochRsiMacd buyingIndicators(const std::vector<double> &closes);

} // namespace synthetic_indicators
