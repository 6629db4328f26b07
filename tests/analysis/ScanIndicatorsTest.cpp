#include "ReferenceData.h"

#include "analysis/ScanIndicators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace vantorel::scan;

namespace {

std::vector<double> linear(size_t count, double start, double step)
{
    std::vector<double> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = start + step * static_cast<double>(i);
    return values;
}

} // namespace

TEST(ScanIndicators, matchIndependentReference)
{
    const ReferenceData reference("scan.txt");
    for (const char *name : {"walk", "dip", "short30"}) {
        SCOPED_TRACE(name);
        const ScanIndicators actual = indicatorsFromCloses(reference[std::string(name) + "Closes"]);
        const std::vector<double> &expected = reference[std::string(name) + "Expected"];
        EXPECT_TRUE(nearlyEqual(actual.stochRSI, expected[0])) << actual.stochRSI << " vs " << expected[0];
        EXPECT_TRUE(nearlyEqual(actual.macd, expected[1])) << actual.macd << " vs " << expected[1];
    }
    // The planted dip is exactly what the scan looks for: the newest RSI is its window's low.
    const ScanIndicators dip = indicatorsFromCloses(reference["dipCloses"]);
    EXPECT_EQ(dip.stochRSI, 0.0);
    EXPECT_TRUE(passesScanTest(dip));
}

TEST(ScanIndicators, needThirtyCandles)
{
    EXPECT_EQ(indicatorsFromCloses(linear(29, 10, 1)), kNoIndicators);
    EXPECT_EQ(indicatorsFromCloses({}), kNoIndicators);

    // 30 closes: 16 RSI values, a StochRSI series of two (windows ending at 14 and 15); the
    // result is the second one.
    const std::vector<double> closes = {10, 11, 10.5, 12, 11, 13, 12.5, 12, 14, 13, 12, 11, 12, 13, 12.2,
                                        11, 12.5, 13.5, 12, 11.5, 12.8, 14, 13.1, 12.9, 15, 14.2, 13, 12.1, 12.4, 12.0};
    const std::vector<double> rsi = calculateRSI(closes, 14);
    ASSERT_EQ(rsi.size(), 16u);
    const auto [low, high] = std::minmax_element(rsi.begin() + 2, rsi.end());
    const ScanIndicators result = indicatorsFromCloses(closes);
    EXPECT_DOUBLE_EQ(result.stochRSI, (rsi[15] - *low) / (*high - *low) * 100);
}

TEST(ScanIndicators, monotoneAndFlatSeries)
{
    // Flat: every RSI is 100, every window flat, StochRSI 50; MACD zero up to rounding.
    const ScanIndicators flat = indicatorsFromCloses(std::vector<double>(100, 42.5));
    EXPECT_EQ(flat.stochRSI, 50.0);
    EXPECT_NEAR(flat.macd, 0.0, 1e-12);
    EXPECT_FALSE(passesScanTest(flat));

    struct Case
    {
        double step;
    };
    for (const Case c : {Case{0.25}, Case{-0.25}, Case{3}}) {
        SCOPED_TRACE(c.step);
        const std::vector<double> closes = linear(100, 1000, c.step);
        const std::vector<double> rsi = calculateRSI(closes, 14);
        EXPECT_EQ(rsi.size(), 86u);
        for (double value : rsi)
            EXPECT_EQ(value, c.step > 0 ? 100.0 : 0.0);
        const ScanIndicators result = indicatorsFromCloses(closes);
        EXPECT_EQ(result.stochRSI, 50.0);
        EXPECT_NEAR(result.macd, 7 * c.step, 1e-9);
    }
}

TEST(ScanIndicators, seriesLengthsAtTheirLimits)
{
    EXPECT_TRUE(calculateEMA(linear(11, 1, 1), 12).empty());
    const std::vector<double> twelve = linear(12, 1, 1);
    ASSERT_EQ(calculateEMA(twelve, 12).size(), 1u);
    EXPECT_DOUBLE_EQ(calculateEMA(twelve, 12)[0], 6.5);
    EXPECT_EQ(calculateEMA(linear(100, 1, 1), 26).size(), 75u);

    EXPECT_TRUE(calculateRSI(linear(14, 1, 1), 14).empty());
    EXPECT_EQ(calculateRSI(linear(15, 1, 1), 14).size(), 1u);
    EXPECT_TRUE(calculateRSI(linear(15, 1, 1), 0).empty());

    EXPECT_EQ(calculateMACD(linear(25, 1, 1)), -1.0);
    // 26 prices: EMA12 seeded with the mean of the first 12 and updated 14 times, minus the
    // mean of all 26.
    const std::vector<double> prices = {5, 7, 6, 9, 8, 11, 10, 12, 9, 13, 14, 12, 15,
                                        13, 16, 18, 17, 15, 19, 20, 18, 21, 22, 20, 23, 25};
    const double k = 2.0 / 13;
    double ema12 = std::accumulate(prices.begin(), prices.begin() + 12, 0.0) / 12;
    for (size_t i = 12; i < 26; ++i)
        ema12 = prices[i] * k + ema12 * (1 - k);
    const double mean26 = std::accumulate(prices.begin(), prices.end(), 0.0) / 26;
    EXPECT_DOUBLE_EQ(calculateMACD(prices), ema12 - mean26);
}

TEST(ScanIndicators, testIsStrictOnBothValues)
{
    struct Case
    {
        ScanIndicators indicators;
        bool passes;
    };
    const Case cases[] = {
        {{4.99, 0.0001}, true}, {{0, 1e-12}, true}, {{5, 1}, false},
        {{1, 0}, false},        {{1, -0.5}, false}, {kNoIndicators, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(passesScanTest(c.indicators), c.passes) << c.indicators.stochRSI << ", " << c.indicators.macd;
}
