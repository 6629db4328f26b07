#pragma once

#include <vector>

// Series builders that the buying-opportunity scan and the quantitative analysis define
// alike. Every series ends at the last input value and is never padded at its front, so
// element k of a series of length L belongs to input index count - L + k.
namespace vantorel::indicators {

// Exponential moving average seeded with the simple mean of the first `period` values;
// count - period + 1 values, none when there are fewer values than the period.
std::vector<double> calculateEMASequence(const std::vector<double> &prices, int period);

// Simple moving average; count - period + 1 values, none for a short list or period <= 0.
std::vector<double> calculateSMA(const std::vector<double> &values, int period);

// Wilder's RSI with simple-mean seeds on a 0..100 scale; count - period values, none when
// period >= count or period <= 0. A stretch without any fall reads exactly 100.
std::vector<double> calculateRSI(const std::vector<double> &prices, int period);

// Each RSI value from position `window` on, scaled into the range of the `window` values
// ending with it (0..1; 0.5 for a flat window). The window ending at position window - 1
// is never used, so the series has count - window values.
std::vector<double> stochasticOfRSI(const std::vector<double> &rsi, int window);

} // namespace vantorel::indicators
