#pragma once

#include "TechnicalRecords.h"

#include <string>
#include <vector>

// The quantitative analysis's indicator engine: MACD (12, 26, 9) and StochRSI (RSI 14,
// window 14, %K 3, %D 3, values on a 0..1 scale) over the close prices of one run, oldest
// first. Pure functions; never fail: too few prices give the empty result.
namespace vantorel::technical {

std::vector<double> calculateEMASequence(const std::vector<double> &prices, int period);
std::vector<double> calculateSMA(const std::vector<double> &values, int period);
std::vector<double> calculateRSI(const std::vector<double> &prices, int period);

TechnicalIndicatorResult calculateMACD(const std::vector<double> &prices);
TechnicalIndicatorResult calculateStochRSI(const std::vector<double> &prices);

// The result of an indicator that cannot be computed, or of an unknown indicator name.
TechnicalIndicatorResult createEmptyResult(const std::string &indicatorName);

// "MACD" and "StochRSI" go to their builders; any other name gives the empty result.
TechnicalIndicatorResult calculateTechnicalIndicator(const std::string &indicator, const std::vector<double> &prices);

inline constexpr const char *kMACD = "MACD";
inline constexpr const char *kStochRSI = "StochRSI";

} // namespace vantorel::technical
