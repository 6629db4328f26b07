/*
 * Tests the statistics helpers that the factor engine builds on. They cover Pearson and Spearman
 * correlation with their guards, the t-test and its approximate erf, significance labels and
 * sample moments. They also cover the Fisher interval, drawdown, pairing factor values with
 * returns by row and by lag, the Sharpe ratio, rolling window ICs with IR and decay, and returns
 * from prices. full() wraps plain values as a FactorSeries in which every entry is present.
 */
#include "analysis/FactorStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantorel::factor;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

FactorSeries full(const std::vector<double> &values)
{
    return FactorSeries(values.begin(), values.end());
}

} // namespace

TEST(FactorStatistics, pearsonIsZeroWithoutDataOrSpread)
{
    struct Case
    {
        std::vector<double> x, y;
        double expected;
    };
    // Every degenerate input gives 0 rather than NaN: unequal lengths, a single pair, zero spread,
    // a non-finite value, or sums that overflow.
    const Case cases[] = {
        {{1, 2, 3}, {2, 4, 6}, 1},
        {{1, 2, 3}, {3, 2, 1}, -1},
        {{1, 2}, {1, 2, 3}, 0},   // unequal counts
        {{1}, {1}, 0},            // one pair
        {{0, 0, 0}, {1, 2, 3}, 0}, // no spread
        {{1, kInf, 3}, {1, 2, 3}, 0},
        {{1, NAN, 3}, {1, 2, 3}, 0},
        {{1e200, -1e200, 1e200}, {1, 2, 3}, 0}, // sums overflow
    };
    for (const Case &c : cases) {
        const double r = calculatePearsonCorrelation(c.x, c.y);
        EXPECT_FALSE(std::isnan(r));
        EXPECT_NEAR(r, c.expected, 1e-12);
    }
}

TEST(FactorStatistics, ordinalRanksAndSpearman)
{
    // Ranks start at 1 and ties are broken by position: the first 3 gets rank 3 and the second
    // gets 4.
    EXPECT_EQ(getRanks({3, 1, 3, 2}), (std::vector<double>{3, 1, 4, 2}));
    EXPECT_EQ(getRanks({}), std::vector<double>{});
    // Ties are not averaged: [1, 1] against [1, 2] is a perfect rank correlation.
    EXPECT_DOUBLE_EQ(calculateSpearmanCorrelation({1, 1}, {1, 2}), 1.0);
    EXPECT_DOUBLE_EQ(calculateSpearmanCorrelation({1, 4, 9, 16}, {1, 2, 3, 4}), 1.0);
    EXPECT_EQ(calculateSpearmanCorrelation({1, 2, 3}, {1, 2}), 0.0);
    // As with Pearson, an infinite or NaN value gives 0.
    EXPECT_EQ(calculateSpearmanCorrelation({1, 2, kInf}, {1, 2, 3}), 0.0);
    EXPECT_EQ(calculateSpearmanCorrelation({1, 2, NAN}, {1, 2, 3}), 0.0);
}

TEST(FactorStatistics, tTestAndPValue)
{
    // With n of 2 or less no degrees of freedom remain, so the result is t = 0, p = 1.
    EXPECT_EQ(calculateTTest(0.9, 2), (TTest{0, 1}));
    EXPECT_EQ(calculateTTest(0.9, 0), (TTest{0, 1}));

    const TTest perfect = calculateTTest(1.0, 50);
    EXPECT_EQ(perfect.tValue, kInf);
    EXPECT_EQ(perfect.pValue, 0.0);
    EXPECT_EQ(calculateTTest(-1.0, 50).tValue, -kInf);
    // Rounding can put a correlation a hair outside [-1, 1]; it is clamped, never NaN.
    const TTest over = calculateTTest(std::nextafter(1.0, 2.0), 50);
    EXPECT_EQ(over.tValue, kInf);
    EXPECT_EQ(over.pValue, 0.0);

    const TTest none = calculateTTest(0.0, 10);
    EXPECT_EQ(none.tValue, 0.0);
    EXPECT_LT(none.pValue, 1.0); // the approximate erf(0) is 1e-9, not 0
    EXPECT_NEAR(none.pValue, 1.0, 1e-8);

    const TTest some = calculateTTest(0.3, 27);
    // t = r * sqrt((n - 2) / (1 - r^2)). For r = 0.3 and n = 27 that is 0.3 * sqrt(25 / 0.91),
    // about 1.57.
    EXPECT_DOUBLE_EQ(some.tValue, 0.3 * std::sqrt(25 / (1 - 0.09)));
    // The p value is two-sided from the normal approximation, erfc(|t| / sqrt 2), within the error
    // of the approximate erf.
    EXPECT_NEAR(some.pValue, std::erfc(some.tValue / std::sqrt(2.0)), 2e-7);
}

TEST(FactorStatistics, abramowitzStegunErf)
{
    // The approximation is slightly above 0 at 0, which is also why normalCDF(0) comes out just
    // over one half.
    EXPECT_GT(vantorel::factor::erf(0), 0.0);
    EXPECT_LT(vantorel::factor::erf(0), 2e-9);
    EXPECT_EQ(vantorel::factor::erf(kInf), 1.0);
    EXPECT_EQ(vantorel::factor::erf(-kInf), -1.0);
    for (double x = -5; x <= 5; x += 0.01) {
        // It stays within 1.5e-7 of the library erf across [-5, 5] and is exactly odd.
        EXPECT_NEAR(vantorel::factor::erf(x), std::erf(x), 1.5e-7) << x;
        EXPECT_EQ(vantorel::factor::erf(-x), -vantorel::factor::erf(x)) << x;
    }
    EXPECT_GT(normalCDF(0), 0.5);
}

TEST(FactorStatistics, significanceLabels)
{
    struct Case
    {
        double pValue;
        const char *label;
    };
    // The bands are half-open: 0.01, 0.05 and 0.1 each fall into the next, weaker label. NaN fails
    // every comparison and ends up not significant.
    const Case cases[] = {{0, "高度显著"},     {0.0099, "高度显著"}, {0.01, "显著"}, {0.0499, "显著"},
                          {0.05, "边缘显著"}, {0.0999, "边缘显著"}, {0.1, "不显著"}, {1, "不显著"},
                          {NAN, "不显著"}};
    for (const Case &c : cases)
        EXPECT_EQ(getSignificanceLevel(c.pValue), c.label) << c.pValue;
}

TEST(FactorStatistics, momentsUseTheSampleDeviation)
{
    // One value has no sample deviation. Two values give no skewness, three give no kurtosis, and
    // zero spread gives 0 for both.
    EXPECT_EQ(standardDeviation({5}), 0.0);
    // The sample deviation divides by n - 1. The squared deviations of 1..4 from 2.5 sum to 5, and
    // 5 over 3 is the variance.
    EXPECT_DOUBLE_EQ(standardDeviation({1, 2, 3, 4}), std::sqrt(5.0 / 3));
    EXPECT_EQ(calculateSkewness({1, 2}), 0.0);
    EXPECT_EQ(calculateSkewness({2, 2, 2}), 0.0);
    EXPECT_EQ(calculateKurtosis({1, 2, 3}), 0.0);
    EXPECT_EQ(calculateKurtosis({2, 2, 2, 2}), 0.0);
    // [0, 0, 0, 4]: mean 1, sample deviation 2, z = -0.5, -0.5, -0.5, 1.5.
    EXPECT_DOUBLE_EQ(calculateSkewness({0, 0, 0, 4}), (3 * -0.125 + 3.375) / 4);
    // Kurtosis is excess kurtosis, the mean of z^4 minus 3: 5.25 / 4 - 3 = -1.6875. The skewness
    // above works out the same way to 0.75.
    EXPECT_DOUBLE_EQ(calculateKurtosis({0, 0, 0, 4}), (3 * 0.0625 + 5.0625) / 4 - 3);
}

TEST(FactorStatistics, fisherInterval)
{
    // With n = 3 the standard error 1 / sqrt(n - 3) is undefined, so the interval collapses onto
    // r. A correlation at or past plus or minus 1 also collapses, to its clamped value.
    EXPECT_EQ(calculateCorrelationConfidenceInterval(0.4, 3), (ConfidenceInterval{0.4, 0.4}));
    EXPECT_EQ(calculateCorrelationConfidenceInterval(1.0, 100), (ConfidenceInterval{1, 1}));
    EXPECT_EQ(calculateCorrelationConfidenceInterval(-1.0, 100), (ConfidenceInterval{-1, -1}));
    EXPECT_EQ(calculateCorrelationConfidenceInterval(std::nextafter(1.0, 2.0), 100), (ConfidenceInterval{1, 1}));
    const ConfidenceInterval interval = calculateCorrelationConfidenceInterval(0.5, 28);
    // n = 28 gives a standard error of 1 / 5, so the bounds are tanh(atanh(0.5) plus or minus
    // 0.392).
    EXPECT_NEAR(interval.lower, std::tanh(std::atanh(0.5) - 1.96 / 5), 1e-12);
    EXPECT_NEAR(interval.upper, std::tanh(std::atanh(0.5) + 1.96 / 5), 1e-12);
}

TEST(FactorStatistics, drawdownCountsOnlyPositivePeaks)
{
    struct Case
    {
        std::vector<double> values;
        double expected;
    };
    // In {10, 5, 8, 2, 9} the peak 10 falls to 2, (10 - 2) / 10 = 0.8. In {10, 12, 6, 20, 15} the
    // fall from 12 to 6 is 0.5, which beats 20 to 15 at 0.25. The NaN does not hide the fall from
    // 4 to 2.
    const Case cases[] = {
        {{10}, 0},
        {{10, 5, 8, 2, 9}, 0.8},
        {{10, 12, 6, 20, 15}, 0.5},
        {{0, 0, 0}, 0},
        {{0, -1, 2, 1}, 0.5},    // a zero peak has no drawdown; 2 -> 1 is a half
        {{-3, -5, -1, -4}, 0},   // nothing above 0
        {{4, NAN, 2}, 0.5},
    };
    for (const Case &c : cases) {
        const double drawdown = calculateMaxDrawdown(c.values);
        EXPECT_TRUE(std::isfinite(drawdown));
        EXPECT_DOUBLE_EQ(drawdown, c.expected);
    }
}

TEST(FactorStatistics, valuesPairWithTheReturnOfTheirOwnRow)
{
    // Row i's value equals the return of row i; rows 1 and 4 have no value. Pairing the
    // compacted series by position would mix rows up; pairing by row is exact.
    const std::vector<double> returns = {0.01, -0.02, 0.03, 0.015, -0.01, 0.02, -0.005};
    // The trailing 99 is the last row, which has no return and so never pairs.
    FactorSeries values = full({0.01, -0.02, 0.03, 0.015, -0.01, 0.02, -0.005, 99});
    values[1].reset();
    values[4].reset();
    const PairedSamples pairs = pairWithReturns(values, returns);
    EXPECT_EQ(pairs.factor, pairs.returns);
    EXPECT_EQ(pairs.factor.size(), 5u);
    EXPECT_DOUBLE_EQ(calculateIC(values, returns), 1.0);

    // With lag k, row i pairs with return i + k. At lag 5, row 0 reaches return 5, row 1 is empty,
    // and row 2 would need return 7, which does not exist, so one pair remains.
    const PairedSamples lagged = pairWithReturns(values, returns, 5);
    EXPECT_EQ(lagged.factor, (std::vector<double>{0.01}));
    EXPECT_EQ(lagged.returns, (std::vector<double>{0.02}));
    EXPECT_TRUE(pairWithReturns(values, returns, 7).factor.empty());
}

TEST(FactorStatistics, sharpeSignsTheReturnsByTheFactor)
{
    const std::vector<double> returns = {0.01, -0.02, 0.03, 0.005};
    const std::vector<double> negated = {-0.01, 0.02, -0.03, -0.005};
    const double ratio = (0.025 / 4) / standardDeviation(returns);
    // A positive factor keeps each return's sign and a zero factor flips it. So the mean 0.025 / 4
    // over the sample deviation comes out with opposite signs.
    EXPECT_DOUBLE_EQ(calculateFactorSharpeRatio(full({1, 2, 3, 4, 5}), returns), ratio);
    EXPECT_DOUBLE_EQ(calculateFactorSharpeRatio(full({0, 0, 0, 0, 0}), returns), -ratio);
    EXPECT_DOUBLE_EQ(calculateFactorSharpeRatio(full({0, 0, 0, 0, 0}), negated), ratio);
    EXPECT_EQ(calculateFactorSharpeRatio(full({1}), {}), 0.0);
    // A return after a zero price is infinite: no ratio.
    EXPECT_EQ(calculateFactorSharpeRatio(full({1, 1, 1}), {0.1, kInf}), 0.0);
}

TEST(FactorStatistics, windowsNeedTwentyPairs)
{
    std::vector<double> returns;
    std::vector<double> values;
    for (int i = 0; i < 40; ++i) {
        returns.push_back(std::sin(i * 0.7) / 100);
        values.push_back(std::cos(i * 0.3) + returns.back() * 50);
    }
    // The extra value gives 41 rows against 40 returns, so the last row pairs with nothing.
    values.push_back(1);
    // 20 values (19 returns) make no window; 21 rows make exactly one, whose IR is 0.
    EXPECT_EQ(calculateIR(full({values.begin(), values.begin() + 20}), {returns.begin(), returns.begin() + 19}), 0.0);
    const std::vector<double> returns20(returns.begin(), returns.begin() + 20);
    const FactorSeries values21 = full({values.begin(), values.begin() + 21});
    EXPECT_EQ(calculateWindowICs(pairWithReturns(values21, returns20), 1).size(), 1u);
    EXPECT_EQ(calculateIR(values21, returns20), 0.0);
    // 41 rows: 21 rolling windows, 2 non-overlapping ones.
    const FactorSeries values41 = full(values);
    // 40 pairs with windows of 20: step 1 gives 40 - 20 + 1 = 21 windows, and step 20 gives 2.
    EXPECT_EQ(calculateWindowICs(pairWithReturns(values41, returns), 1).size(), 21u);
    EXPECT_EQ(calculateWindowICs(pairWithReturns(values41, returns), 20).size(), 2u);
    EXPECT_NE(calculateIR(values41, returns), 0.0);

    // IC decay over 21 rows: 19, 15 and 10 pairs, nothing for lag 20.
    const std::vector<double> decay = calculateICDecay(values21, returns20);
    ASSERT_EQ(decay.size(), 4u);
    // At lag k, the 21 rows and 20 returns leave 20 - k pairs: rows 0..18 reach returns 1..19 at
    // lag 1.
    EXPECT_EQ(pairWithReturns(values21, returns20, 1).factor.size(), 19u);
    EXPECT_EQ(pairWithReturns(values21, returns20, 5).factor.size(), 15u);
    EXPECT_EQ(pairWithReturns(values21, returns20, 10).factor.size(), 10u);
    // Lag 20 leaves no pair, and the correlation of nothing is 0.
    EXPECT_EQ(decay[3], 0.0);
    const PairedSamples lag5 = pairWithReturns(values21, returns20, 5);
    // Each decay entry is the plain Pearson correlation of that lag's pairs, here for lag 5.
    EXPECT_EQ(decay[1], calculatePearsonCorrelation(lag5.factor, lag5.returns));
}

TEST(FactorStatistics, returnsOfPrices)
{
    EXPECT_TRUE(calculateReturns(std::vector<double>{5}).empty());
    // Simple returns, p[i + 1] / p[i] - 1: 110 / 100 - 1 = 0.1 and 99 / 110 - 1 = -0.1.
    EXPECT_EQ(calculateReturns(std::vector<double>{100, 110, 99}), (std::vector<double>{0.1, -0.1}));
    const std::vector<double> afterZero = calculateReturns(std::vector<double>{0, 1});
    // A zero price makes the next return infinite, and the Sharpe test above shows such a return
    // giving no ratio.
    EXPECT_TRUE(std::isinf(afterZero[0]));
}
