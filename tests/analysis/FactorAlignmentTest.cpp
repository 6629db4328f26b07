/*
 * Tests for aligning kline rows with factor history samples. They cover the period-to-tolerance
 * table, the strict match window once millisecond times are cut to whole seconds, first-in-list
 * matching, the separate field for each series, the guard on volatility and timestamps at the
 * int64 limits. Two helpers build one kline with fixed high, low and volume, and histories that
 * hold only open interest.
 */
#include "analysis/FactorAlignment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace vantorel::factor;

namespace {

// The value is a multiple of 60, and integer division turns kMinute * 1000 - 1 ms into kMinute - 1
// seconds, one second short of the minute.
constexpr int64_t kMinute = 1'700'000'040; // a whole minute, in seconds

KlineSample klineClosingAt(int64_t closeTimeMs, double close = 100)
{
    // After the close time come close * 1.02, close * 0.99, the close and 5000. Later checks read
    // 5000 back as the row's volume and the close as its price.
    return {closeTimeMs, close * 1.02, close * 0.99, close, 5000};
}

FactorHistories openInterestOnly(std::vector<HistorySample> samples)
{
    FactorHistories histories;
    histories.openInterest = std::move(samples);
    return histories;
}

} // namespace

TEST(FactorAlignment, toleranceByPeriod)
{
    // Only the exact lowercase period texts get their own length. Any other text, including the
    // uppercase variant, falls back to 3600 s.
    EXPECT_EQ(getTimeToleranceSeconds("15m"), 900);
    EXPECT_EQ(getTimeToleranceSeconds("4h"), 14400);
    EXPECT_EQ(getTimeToleranceSeconds("1h"), 3600);
    EXPECT_EQ(getTimeToleranceSeconds(""), 3600);
    EXPECT_EQ(getTimeToleranceSeconds("15M"), 3600);
}

TEST(FactorAlignment, matchesStrictlyWithinToleranceAfterDroppingMilliseconds)
{
    // closeTime one millisecond before the minute: the row's time is M - 1 s.
    const std::vector<KlineSample> klines = {klineClosingAt(kMinute * 1000 - 1)};
    struct Case
    {
        int64_t sampleSeconds;
        bool matches;
    };
    // The row time is M - 1. M - 900 is 899 s before it and matches. M + 899 is 900 s after it and
    // fails. M - 901 is exactly 900 s before it and fails. M + 898 is 899 s after it and matches.
    // So the bound is strict on both sides.
    const Case cases[] = {
        {kMinute - 900, true},      // 899 s before the row
        {kMinute + 899, false},     // 900 s after it
        {kMinute - 1 - 900, false}, // exactly 900 s
        {kMinute - 1 + 899, true},
    };
    for (const Case &c : cases) {
        const std::vector<FactorData> rows =
            alignFactorRows(klines, openInterestOnly({{c.sampleSeconds * 1000 + 999, 7.5}}), 900);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].timestamp, kMinute - 1);
        EXPECT_EQ(rows[0].openInterest.has_value(), c.matches) << c.sampleSeconds - kMinute;
    }
}

TEST(FactorAlignment, firstMatchInListOrderWins)
{
    const std::vector<KlineSample> klines = {klineClosingAt(kMinute * 1000)};
    // The later sample is nearer, but the earlier one in the list is within tolerance.
    std::vector<FactorData> rows =
        alignFactorRows(klines, openInterestOnly({{(kMinute - 800) * 1000, 1}, {kMinute * 1000, 2}}), 900);
    EXPECT_EQ(rows[0].openInterest, 1.0);
    // A matching sample whose text did not parse still wins and leaves the field empty.
    rows = alignFactorRows(klines, openInterestOnly({{kMinute * 1000, std::nullopt}, {kMinute * 1000, 2}}), 900);
    EXPECT_FALSE(rows[0].openInterest);
}

TEST(FactorAlignment, eachSeriesFillsItsOwnFieldAndFundingUsesEightHours)
{
    std::vector<KlineSample> klines;
    for (int i = 0; i < 40; ++i)
        klines.push_back(klineClosingAt((kMinute + i * 900) * 1000 - 1));
    FactorHistories histories;
    histories.positionRatio = {{(kMinute + 300) * 1000, 1.1}};
    histories.accountRatio = {{(kMinute + 300) * 1000, 0.9}};
    // The funding event is at kMinute + 9000. The farthest row, at kMinute + 35099, is 26099 s
    // away, still under the 28800 s of eight hours, so all 40 rows get it.
    histories.fundingRate = {{(kMinute + 9000) * 1000, -0.0002}};
    const std::vector<FactorData> rows = alignFactorRows(klines, histories, 900);
    ASSERT_EQ(rows.size(), 40u);
    int funded = 0;
    for (const FactorData &row : rows) {
        if (row.fundingRate) {
            EXPECT_EQ(*row.fundingRate, -0.0002);
            ++funded;
        }
        EXPECT_FALSE(row.openInterest);
    }
    EXPECT_EQ(funded, 40); // one event within 8 hours of every row of a 10-hour stretch
    EXPECT_EQ(rows[0].positionLongShortRatio, 1.1);
    EXPECT_EQ(rows[0].accountLongShortRatio, 0.9);
    EXPECT_EQ(rows[1].positionLongShortRatio, 1.1); // 599 s away
    // Row 2 is at kMinute + 1799, which is 1499 s from the ratio samples and beyond the 900 s
    // tolerance.
    EXPECT_FALSE(rows[2].positionLongShortRatio);
    EXPECT_EQ(rows[5].volume, 5000);
    EXPECT_EQ(rows[5].price, 100);
}

TEST(FactorAlignment, volatilityNeedsAPositiveClose)
{
    EXPECT_DOUBLE_EQ(*calculateVolatility(110, 90, 100), 20.0);
    // A close that is zero, negative or NaN yields no volatility. The row built with close 0 below
    // keeps price 0 and leaves volatility empty.
    EXPECT_FALSE(calculateVolatility(110, 90, 0));
    EXPECT_FALSE(calculateVolatility(110, 90, -5));
    EXPECT_FALSE(calculateVolatility(110, 90, std::numeric_limits<double>::quiet_NaN()));
    const std::vector<FactorData> rows = alignFactorRows({klineClosingAt(kMinute * 1000, 0)}, {}, 900);
    EXPECT_EQ(rows[0].price, 0.0);
    EXPECT_FALSE(rows[0].volatility);
}

TEST(FactorAlignment, extremeTimesNeverOverflow)
{
    const int64_t lowest = std::numeric_limits<int64_t>::min();
    const int64_t highest = std::numeric_limits<int64_t>::max();
    // Rows at both int64 extremes must match only the sample with the same time. A plain
    // difference between opposite extremes would overflow, and the 500 ms sample matches row 0
    // once both are cut to seconds.
    const std::vector<KlineSample> klines = {klineClosingAt(lowest), klineClosingAt(highest), klineClosingAt(0)};
    const std::vector<FactorData> rows =
        alignFactorRows(klines, openInterestOnly({{highest, 1}, {lowest, 2}, {500, 3}}), 900);
    EXPECT_EQ(rows[0].openInterest, 2.0);
    EXPECT_EQ(rows[1].openInterest, 1.0);
    EXPECT_EQ(rows[2].openInterest, 3.0);
}
