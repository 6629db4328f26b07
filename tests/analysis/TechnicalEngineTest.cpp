#include "ReferenceData.h"

#include "analysis/TechnicalEngine.h"

#include <gtest/gtest.h>

using namespace vantorel::technical;

namespace {

void expectSeries(const std::vector<double> &actual, const std::vector<double> &expected, const char *name)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(nearlyEqual(actual[i], expected[i])) << "at " << i << ": " << actual[i] << " vs " << expected[i];
}

std::vector<double> wave(size_t count)
{
    std::vector<double> prices(count);
    for (size_t i = 0; i < count; ++i)
        prices[i] = 100 + 10 * std::sin(static_cast<double>(i) / 5.0) + static_cast<double>(i % 7) * 0.3;
    return prices;
}

} // namespace

TEST(TechnicalEngine, seriesAndScoresMatchIndependentReference)
{
    const ReferenceData reference("technical.txt");
    const std::vector<double> &prices = reference["prices"];

    expectSeries(calculateEMASequence(prices, 12), reference["ema12"], "ema12");
    expectSeries(calculateEMASequence(prices, 26), reference["ema26"], "ema26");
    expectSeries(calculateRSI(prices, 14), reference["rsi14"], "rsi14");
    expectSeries(calculateSMA(prices, 5), reference["sma5"], "sma5");

    const TechnicalIndicatorResult macd = calculateMACD(prices);
    ASSERT_TRUE(macd.macdLine && macd.signalLine && macd.histogram);
    expectSeries(*macd.macdLine, reference["macdLine"], "macdLine");
    expectSeries(macd.historicalValues, reference["macdLine"], "historicalValues");
    expectSeries(*macd.signalLine, reference["signalLine"], "signalLine");
    expectSeries(*macd.histogram, reference["histogram"], "histogram");
    const std::vector<double> &macdScores = reference["macdResult"];
    EXPECT_TRUE(nearlyEqual(macd.currentValue, macdScores[0]));
    EXPECT_TRUE(nearlyEqual(macd.signalStrength, macdScores[1]));
    EXPECT_TRUE(nearlyEqual(macd.accuracy, macdScores[2]));
    EXPECT_TRUE(nearlyEqual(macd.confidence, macdScores[3]));

    const TechnicalIndicatorResult stoch = calculateStochRSI(prices);
    expectSeries(stoch.historicalValues, reference["stochRSI"], "stochRSI");
    const std::vector<double> kLine = calculateSMA(stoch.historicalValues, 3);
    expectSeries(kLine, reference["percentK"], "percentK");
    expectSeries(calculateSMA(kLine, 3), reference["percentD"], "percentD");
    const std::vector<double> &stochScores = reference["stochResult"];
    EXPECT_TRUE(nearlyEqual(stoch.currentValue, stochScores[0]));
    EXPECT_TRUE(nearlyEqual(stoch.signalStrength, stochScores[1]));
    EXPECT_TRUE(nearlyEqual(stoch.accuracy, stochScores[2]));
    EXPECT_TRUE(nearlyEqual(stoch.confidence, stochScores[3]));
    EXPECT_FALSE(stoch.macdLine || stoch.signalLine || stoch.histogram);
}

TEST(TechnicalEngine, seriesLengthsEndAtTheLastKline)
{
    struct Case
    {
        size_t prices;
        size_t macd, signal, rsi, stoch;
    };
    const Case cases[] = {{500, 475, 467, 486, 472}, {34, 9, 1, 20, 6}, {26, 1, 0, 12, 0}, {30, 5, 0, 16, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prices);
        const std::vector<double> prices = wave(c.prices);
        const TechnicalIndicatorResult macd = calculateMACD(prices);
        ASSERT_TRUE(macd.macdLine && macd.signalLine && macd.histogram);
        EXPECT_EQ(macd.macdLine->size(), c.macd);
        EXPECT_EQ(macd.signalLine->size(), c.signal);
        EXPECT_EQ(macd.histogram->size(), c.signal);
        EXPECT_EQ(calculateRSI(prices, 14).size(), c.rsi);
        if (c.prices >= 30) {
            EXPECT_EQ(calculateStochRSI(prices).historicalValues.size(), c.stoch);
        }
        // The MACD line's last value belongs to the last kline.
        const std::vector<double> ema12 = calculateEMASequence(prices, 12);
        const std::vector<double> ema26 = calculateEMASequence(prices, 26);
        EXPECT_EQ(macd.currentValue, ema12.back() - ema26.back());
    }
    const TechnicalIndicatorResult stoch = calculateStochRSI(wave(500));
    EXPECT_EQ(calculateSMA(stoch.historicalValues, 3).size(), 470u);
    EXPECT_EQ(calculateSMA(calculateSMA(stoch.historicalValues, 3), 3).size(), 468u);
}

TEST(TechnicalEngine, tooFewPricesGiveTheEmptyResult)
{
    const TechnicalIndicatorResult macd = calculateMACD(wave(25));
    EXPECT_EQ(macd, createEmptyResult("MACD"));
    EXPECT_EQ(macd.signal, "无信号");
    EXPECT_EQ(macd.trend, "无趋势");
    EXPECT_EQ(macd.recommendation, "数据不足");
    EXPECT_EQ(macd.riskLevel, "未知");
    EXPECT_TRUE(macd.historicalValues.empty());
    EXPECT_FALSE(macd.macdLine || macd.signalLine || macd.histogram);
    EXPECT_EQ(calculateStochRSI(wave(29)), createEmptyResult("StochRSI"));
    EXPECT_EQ(calculateTechnicalIndicator("macd", wave(100)), createEmptyResult("macd"));
    EXPECT_EQ(calculateTechnicalIndicator("MACD", wave(100)), calculateMACD(wave(100)));
    EXPECT_EQ(calculateTechnicalIndicator("StochRSI", wave(100)), calculateStochRSI(wave(100)));
}

TEST(TechnicalEngine, shortestComputableRuns)
{
    // 26 prices: one MACD value, no signal line.
    const TechnicalIndicatorResult macd = calculateMACD(wave(26));
    EXPECT_EQ(macd.signal, "持有");
    EXPECT_EQ(macd.signalStrength, 0.0);
    EXPECT_EQ(macd.trend, "下降");
    EXPECT_EQ(macd.accuracy, 0.5);
    EXPECT_DOUBLE_EQ(macd.confidence, 0.3);
    EXPECT_EQ(macd.riskLevel, "低");
    EXPECT_EQ(macd.recommendation, "观望");

    // 30 prices: two StochRSI values, %K and %D empty, so k = d = 0.
    const TechnicalIndicatorResult stoch = calculateStochRSI(wave(30));
    EXPECT_EQ(stoch.historicalValues.size(), 2u);
    EXPECT_EQ(stoch.currentValue, stoch.historicalValues.back());
    EXPECT_EQ(stoch.signal, "持有");
    EXPECT_EQ(stoch.signalStrength, 0.5);
    EXPECT_EQ(stoch.trend, "下降");
    EXPECT_EQ(stoch.accuracy, 0.5);
    EXPECT_DOUBLE_EQ(stoch.confidence, 0.5);
    EXPECT_EQ(stoch.riskLevel, "低");
    EXPECT_EQ(stoch.recommendation, "震荡整理");
}

TEST(TechnicalEngine, flatAndRisingPrices)
{
    for (const bool rising : {false, true}) {
        SCOPED_TRACE(rising ? "rising" : "flat");
        std::vector<double> prices(60, 250.0);
        if (rising) {
            for (size_t i = 0; i < prices.size(); ++i)
                prices[i] += static_cast<double>(i);
        }
        for (double value : calculateRSI(prices, 14))
            EXPECT_EQ(value, 100.0);
        const TechnicalIndicatorResult stoch = calculateStochRSI(prices);
        for (double value : stoch.historicalValues)
            EXPECT_EQ(value, 0.5);
        EXPECT_EQ(stoch.signal, "持有");
        EXPECT_EQ(stoch.signalStrength, 0.0);
        EXPECT_EQ(stoch.trend, "下降");
    }
}

TEST(TechnicalEngine, averagesAtTheirLimits)
{
    EXPECT_TRUE(calculateEMASequence({1, 2}, 3).empty());
    ASSERT_EQ(calculateEMASequence({1, 2, 6}, 3).size(), 1u);
    EXPECT_EQ(calculateEMASequence({1, 2, 6}, 3)[0], 3.0);
    EXPECT_TRUE(calculateSMA({1, 2, 3}, 0).empty());
    EXPECT_TRUE(calculateSMA({1, 2}, 3).empty());
    EXPECT_EQ(calculateSMA({1, 2, 3, 4}, 3), (std::vector<double>{2, 3}));
    EXPECT_EQ(calculateRSI({1, 2, 1}, 2).size(), 1u);
    EXPECT_EQ(calculateRSI({1, 2, 1}, 2)[0], 50.0);
}
