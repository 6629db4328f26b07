#pragma once

#include "FactorRecords.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Lays the history series of a factor analysis against its klines: one FactorData row per
// kline, each history field filled from the first sample near enough in time.
namespace vantorel::factor {

// One kline, its price texts already parsed (0 where a text does not parse).
struct KlineSample
{
    int64_t closeTime = 0; // milliseconds since the Unix epoch
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
};

// One history sample; no value when its text does not parse.
struct HistorySample
{
    int64_t time = 0; // milliseconds since the Unix epoch
    std::optional<double> value;
};

struct FactorHistories
{
    std::vector<HistorySample> positionRatio;
    std::vector<HistorySample> accountRatio;
    std::vector<HistorySample> fundingRate;
    std::vector<HistorySample> openInterest;
};

// Alignment tolerance of the ratio and open-interest series: 900 s for "15m", 14400 s for
// "4h", 3600 s for any other period.
int64_t getTimeToleranceSeconds(std::string_view period);
// Funding events are eight hours apart, whatever the period.
inline constexpr int64_t kFundingToleranceSeconds = 28800;

// The kline's range in percent of its close; absent unless the close is above 0.
std::optional<double> calculateVolatility(double high, double low, double close);

// One row per kline, in kline order. A history sample matches a row when its time and the
// row's close time, both in whole seconds, differ by strictly less than the tolerance; the
// first matching sample in list order fills the field, even if a later one is nearer.
std::vector<FactorData> alignFactorRows(const std::vector<KlineSample> &klines, const FactorHistories &histories,
                                        int64_t toleranceSeconds);

} // namespace vantorel::factor
