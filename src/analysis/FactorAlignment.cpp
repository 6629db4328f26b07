/*
 * Builds the time-aligned input rows of the factor analysis: each kline becomes one FactorData row
 * keyed by its close time in seconds, and each of the four history series is searched from the
 * start for a sample near that time, so the cost grows as klines times samples. The ratio and
 * open-interest series use the caller's tolerance, the funding series the fixed eight-hour one,
 * and volatility comes from the kline alone.
 */
#include "FactorAlignment.h"

#include "core/TimeUtil.h"

namespace vantorel::factor {

int64_t getTimeToleranceSeconds(std::string_view period)
{
    if (period == "15m")
        return 900;
    if (period == "4h")
        return 14400;
    return 3600;
}

std::optional<double> calculateVolatility(double high, double low, double close)
{
    // The negated test also turns a NaN close into no value; e.g. high 105, low 95 and close 100
    // give 10.
    if (!(close > 0))
        return std::nullopt;
    return (high - low) / close * 100;
}

namespace {

// Times come from the exchange's replies and may be anything a 64-bit integer holds, so
// the distance is taken without overflowing.
bool isWithin(int64_t a, int64_t b, int64_t tolerance)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return false;
    // A difference of exactly INT64_MIN, as for a = INT64_MIN and b = 0, fits in the type but
    // cannot be negated, so it counts as out of range.
    if (difference == INT64_MIN)
        return false;
    return (difference < 0 ? -difference : difference) < tolerance;
}

std::optional<double> matchedValue(const std::vector<HistorySample> &samples, int64_t rowSeconds, int64_t tolerance)
{
    for (const HistorySample &sample : samples) {
        // A matching sample whose text did not parse still ends the search, leaving the field
        // empty even when a later sample has a value.
        if (isWithin(millisToSeconds(sample.time), rowSeconds, tolerance))
            return sample.value;
    }
    return std::nullopt;
}

} // namespace

std::vector<FactorData> alignFactorRows(const std::vector<KlineSample> &klines, const FactorHistories &histories,
                                        int64_t toleranceSeconds)
{
    std::vector<FactorData> rows;
    rows.reserve(klines.size());
    for (const KlineSample &kline : klines) {
        const int64_t seconds = millisToSeconds(kline.closeTime);
        FactorData row;
        row.timestamp = seconds;
        row.price = kline.close;
        row.volume = kline.volume;
        row.openInterest = matchedValue(histories.openInterest, seconds, toleranceSeconds);
        row.fundingRate = matchedValue(histories.fundingRate, seconds, kFundingToleranceSeconds);
        row.accountLongShortRatio = matchedValue(histories.accountRatio, seconds, toleranceSeconds);
        row.positionLongShortRatio = matchedValue(histories.positionRatio, seconds, toleranceSeconds);
        row.volatility = calculateVolatility(kline.high, kline.low, kline.close);
        rows.push_back(row);
    }
    return rows;
}

} // namespace vantorel::factor
