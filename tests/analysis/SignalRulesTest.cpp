#include "analysis/SignalRules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantorel::technical;

TEST(SignalRules, macdSignalThresholdsAreAbsoluteAndStrict)
{
    struct Case
    {
        double macd, signal, histogram;
        const char *expected;
    };
    const Case cases[] = {
        {1.0, 0.5, 0.0011, "强烈买入"}, {1.0, 0.5, 0.001, "买入"},    {1.0, 0.5, 0.0, "持有"},
        {0.5, 1.0, -0.0011, "强烈卖出"}, {0.5, 1.0, -0.001, "卖出"},  {0.5, 1.0, 0.2, "持有"},
        {0.0, 0.0, 0.0, "持有"},         {NAN, 0.0, 1.0, "持有"},      {1.0, 0.5, NAN, "持有"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(generateMACDSignal(c.macd, c.signal, c.histogram), c.expected) << c.macd << " " << c.histogram;
}

TEST(SignalRules, stochSignalNeedsCrossedLines)
{
    struct Case
    {
        double k, d, value;
        const char *expected;
    };
    const Case cases[] = {
        {0.3, 0.2, 0.1, "强烈买入"}, {0.3, 0.2, 0.2, "买入"},     {0.3, 0.2, 0.3, "持有"},
        {0.6, 0.7, 0.9, "强烈卖出"}, {0.6, 0.7, 0.8, "卖出"},     {0.6, 0.7, 0.7, "持有"},
        {0.5, 0.5, 0.05, "持有"},    {0.5, 0.5, 0.95, "持有"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(generateStochRSISignal(c.k, c.d, c.value), c.expected) << c.k << " " << c.d << " " << c.value;
}

TEST(SignalRules, strengthRecommendationRiskAndConfidence)
{
    EXPECT_EQ(calculateStochRSIStrength(0.5, 0.5), 0.0);
    EXPECT_EQ(calculateStochRSIStrength(1, 0), 1.0);
    EXPECT_EQ(calculateStochRSIStrength(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(calculateStochRSIStrength(0.6, 0.4), 0.2);

    struct Case
    {
        const char *signal;
        double strength;
        const char *macd;
        const char *stoch;
    };
    const Case cases[] = {
        {"强烈买入", 0.71, "建议做多", "超卖反弹"}, {"强烈买入", 0.7, "谨慎做多", "底部信号"},
        {"买入", 0.9, "可考虑做多", "逢低买入"},    {"强烈卖出", 0.71, "建议做空", "超买回调"},
        {"强烈卖出", 0.7, "谨慎做空", "顶部信号"},  {"卖出", 0.1, "可考虑做空", "逢高卖出"},
        {"持有", 1.0, "观望", "震荡整理"},          {"无信号", 0.0, "观望", "震荡整理"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(getMACDRecommendation(c.signal, c.strength), c.macd) << c.signal << " " << c.strength;
        EXPECT_EQ(getStochRSIRecommendation(c.signal, c.strength), c.stoch) << c.signal << " " << c.strength;
    }

    EXPECT_EQ(getRiskLevel(0.81), "高");
    EXPECT_EQ(getRiskLevel(0.8), "中");
    EXPECT_EQ(getRiskLevel(0.51), "中");
    EXPECT_EQ(getRiskLevel(0.5), "低");
    EXPECT_EQ(getRiskLevel(NAN), "低");
    EXPECT_EQ(calculateConfidence(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(calculateConfidence(0, 0.5), 0.3);
}

TEST(SignalRules, crossoverBackTest)
{
    // Series aligned to the last of the prices; prices rise by 1 each kline unless changed.
    std::vector<double> prices(20);
    for (size_t i = 0; i < prices.size(); ++i)
        prices[i] = 100 + static_cast<double>(i);
    const std::vector<double> flat(11, 0.0);

    // Minimums: more than 10 values for MACD, more than 5 for StochRSI.
    EXPECT_EQ(calculateMACDAccuracy(std::vector<double>(10, 0.0), flat, prices), 0.5);
    EXPECT_EQ(calculateMACDAccuracy(flat, flat, std::vector<double>(10, 1.0)), 0.5);
    EXPECT_EQ(calculateMACDAccuracy(flat, flat, prices), 0.5); // runs: no crossover
    EXPECT_EQ(calculateStochRSIAccuracy(std::vector<double>(6, 0.0), std::vector<double>(6, 0.0), prices), 0.6);
    EXPECT_EQ(calculateStochRSIAccuracy(std::vector<double>(5, 0.0), std::vector<double>(6, 0.0), prices), 0.5);

    // Touching without crossing counts nothing; equal then above is an upward crossover.
    std::vector<double> fast(11, 0.0);
    fast[5] = 1;  // klines 9..19 carry the series: kline 14 crosses up,
    fast[6] = -1; // kline 15 crosses down
    EXPECT_EQ(calculateMACDAccuracy(fast, flat, prices), 0.5); // up confirmed, down not

    // An unchanged next close confirms a downward crossover only.
    std::vector<double> level = prices;
    level[16] = level[15];
    EXPECT_EQ(calculateMACDAccuracy(fast, flat, level), 1.0);
    level = prices;
    level[15] = level[14];
    EXPECT_EQ(calculateMACDAccuracy(fast, flat, level), 0.0);

    // The last kline has no following close and is never tested.
    std::vector<double> late(11, 0.0);
    late[10] = 1;
    EXPECT_EQ(calculateStochRSIAccuracy(late, flat, prices), 0.6);
    late[9] = 1; // crossing at kline 18, confirmed by kline 19
    EXPECT_EQ(calculateStochRSIAccuracy(late, flat, prices), 1.0);
}
