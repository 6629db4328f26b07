/*
 * Tests the factor analysis engine, both against a reference file and against series built here.
 * The checks cover per-factor results, window ICs and their summary, IC decay, the correlation
 * matrix, effectiveness scores and the order in which factors are visited. referenceRows turns the
 * file's columns into rows 900 s apart, with NaN standing for a missing sample. rowsWithPrices
 * builds rows that have only a price and a volume that varies. EXPECT_NEARLY compares through
 * nearlyEqual and prints both values when it fails.
 */
#include "ReferenceData.h"

#include "analysis/FactorAnalysisEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantorel::factor;

namespace {

// Reference factors 0..4 in the order the generator wrote them.
const std::vector<std::string> kReferenceNames = {kVolume, kOpenInterest, kFundingRate, kAccountRatio, kVolatility};

std::vector<FactorData> referenceRows(const ReferenceData &reference)
{
    const std::vector<double> &prices = reference["price"];
    std::vector<FactorData> rows(prices.size());
    // A NaN in the file marks a row with no sample and becomes an empty optional; any other value
    // is kept as is.
    auto optional = [](double value) { return std::isnan(value) ? std::nullopt : std::optional<double>(value); };
    for (size_t i = 0; i < prices.size(); ++i) {
        rows[i].timestamp = 1'700'000'000 + static_cast<int64_t>(i) * 900;
        rows[i].price = prices[i];
        // Volume is not optional, so factor0 is copied straight in, with no NaN check.
        rows[i].volume = reference["factor0"][i];
        rows[i].openInterest = optional(reference["factor1"][i]);
        rows[i].fundingRate = optional(reference["factor2"][i]);
        rows[i].accountLongShortRatio = optional(reference["factor3"][i]);
        rows[i].volatility = optional(reference["factor4"][i]);
    }
    return rows;
}

#define EXPECT_NEARLY(actual, expected) EXPECT_TRUE(nearlyEqual(actual, expected)) << (actual) << " vs " << (expected)

std::vector<FactorData> rowsWithPrices(const std::vector<double> &prices)
{
    std::vector<FactorData> rows(prices.size());
    for (size_t i = 0; i < prices.size(); ++i) {
        rows[i].price = prices[i];
        // Since 37 mod 11 is 4, (i * 37) % 11 cycles through every value 0..10. The volume
        // therefore wanders between 1000 and 1010 without tracking the price.
        rows[i].volume = 1000 + static_cast<double>((i * 37) % 11);
    }
    return rows;
}

} // namespace

TEST(FactorAnalysisEngine, matchesIndependentReference)
{
    const ReferenceData reference("factor.txt");
    const std::vector<FactorData> rows = referenceRows(reference);
    ASSERT_EQ(rows.size(), 200u);
    // Results and ICIR entries come back one per name, in the order of the names given, and the
    // loop below relies on that to match them with reference columns.
    const FactorAnalysisOutcome outcome = performStatisticalAnalysis(rows, kReferenceNames);

    ASSERT_EQ(outcome.factorResults.size(), kReferenceNames.size());
    ASSERT_EQ(outcome.icirAnalysis.size(), kReferenceNames.size());
    for (size_t f = 0; f < kReferenceNames.size(); ++f) {
        SCOPED_TRACE(kReferenceNames[f]);
        const FactorAnalysisResult &result = outcome.factorResults[f];
        const std::vector<double> &expected = reference["result" + std::to_string(f)];
        EXPECT_EQ(result.factorName, kReferenceNames[f]);
        EXPECT_NEARLY(result.ic, expected[0]);
        EXPECT_NEARLY(result.ir, expected[1]);
        EXPECT_NEARLY(result.tValue, expected[2]);
        EXPECT_NEARLY(result.pValue, expected[3]);
        EXPECT_NEARLY(result.rankCorrelation, expected[4]);
        EXPECT_NEARLY(result.sharpeRatio, expected[5]);
        EXPECT_NEARLY(result.maxDrawdown, expected[6]);
        // Every derived field follows exactly from ic, ir and pValue. Correlation is the IC, icir
        // is their product, and contribution and changePercent are scaled by 100. Trend is decided
        // by the sign, with zero counted as negative.
        EXPECT_EQ(result.correlation, result.ic);
        EXPECT_EQ(result.icir, result.ic * result.ir);
        EXPECT_EQ(result.contribution, std::fabs(result.ic) * 100);
        EXPECT_EQ(result.changePercent, result.ic * 100);
        EXPECT_EQ(result.trend, result.ic > 0 ? "正向" : "负向");
        EXPECT_EQ(result.significance, getSignificanceLevel(result.pValue));

        const ICIRAnalysis &icir = outcome.icirAnalysis[f];
        const std::vector<double> &monthly = reference["monthlyIC" + std::to_string(f)];
        ASSERT_EQ(icir.monthlyIC.size(), monthly.size());
        for (size_t w = 0; w < monthly.size(); ++w)
            EXPECT_NEARLY(icir.monthlyIC[w], monthly[w]);
        const std::vector<double> &summary = reference["icir" + std::to_string(f)];
        EXPECT_NEARLY(icir.icMean, summary[0]);
        EXPECT_NEARLY(icir.icStd, summary[1]);
        EXPECT_NEARLY(icir.monthlyIR, summary[2]);
        EXPECT_NEARLY(icir.icSkewness, summary[3]);
        EXPECT_NEARLY(icir.icKurtosis, summary[4]);
        EXPECT_NEARLY(icir.positiveICRate, summary[5]);
        const std::vector<double> &decay = reference["decay" + std::to_string(f)];
        ASSERT_EQ(icir.icDecay.size(), 4u);
        for (size_t l = 0; l < 4; ++l)
            EXPECT_NEARLY(icir.icDecay[l], decay[l]);
    }
    // A full series of 200 rows gives nine window ICs over rows 0 to 179.
    EXPECT_EQ(outcome.icirAnalysis[0].monthlyIC.size(), 9u);

    // Five factors with full data give a full 5 x 5 matrix, diagonal and both orders of each pair
    // included.
    ASSERT_EQ(outcome.correlationMatrix.size(), 25u);
    for (const CorrelationData &entry : outcome.correlationMatrix) {
        const auto index = [](const std::string &name) {
            // This maps a factor name back to its column index, which forms the reference key
            // matrixI_J.
            return std::find(kReferenceNames.begin(), kReferenceNames.end(), name) - kReferenceNames.begin();
        };
        SCOPED_TRACE(entry.factor1 + " / " + entry.factor2);
        const std::vector<double> &expected =
            reference["matrix" + std::to_string(index(entry.factor1)) + "_" + std::to_string(index(entry.factor2))];
        EXPECT_NEARLY(entry.correlation, expected[0]);
        EXPECT_NEARLY(entry.pValue, expected[1]);
        EXPECT_NEARLY(entry.confidenceInterval.lower, expected[2]);
        EXPECT_NEARLY(entry.confidenceInterval.upper, expected[3]);
    }
}

TEST(FactorAnalysisEngine, seriesWithoutGapsPairByPosition)
{
    // Without gaps, pairing by row is the plain forward pairing value[i] with return[i].
    const ReferenceData reference("factor.txt");
    const std::vector<FactorData> rows = referenceRows(reference);
    const std::vector<double> returns = calculateReturns(rows);
    const std::vector<double> &volume = reference["factor0"];
    // Returns are one shorter than rows, so the last volume has no next move and is left out of
    // the pairing.
    const std::vector<double> leading(volume.begin(), volume.end() - 1);
    const FactorAnalysisResult result = generateAdvancedFactorAnalysisResults(rows, {kVolume}, returns)[0];
    EXPECT_EQ(result.ic, calculatePearsonCorrelation(leading, returns));
    EXPECT_EQ(result.rankCorrelation, calculateSpearmanCorrelation(leading, returns));
    // The t-test is given the row count, 200, not the 199 pairs it correlated.
    EXPECT_EQ(result.tValue, calculateTTest(result.ic, 200).tValue);
}

TEST(FactorAnalysisEngine, gapsPairEachValueWithItsOwnRow)
{
    // The open interest copies the next move exactly, but has no sample on a few rows: by row
    // it is a perfect predictor everywhere it has a value.
    std::vector<double> prices;
    for (int i = 0; i < 60; ++i)
        prices.push_back(100 + 10 * std::sin(i * 0.4) + i * 0.1);
    std::vector<FactorData> rows = rowsWithPrices(prices);
    const std::vector<double> returns = calculateReturns(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Every seventh row from row 3 on is left empty. The last row has no next return, so it
        // stays empty too.
        if (i % 7 != 3 && i + 1 < rows.size())
            rows[i].openInterest = 1e6 * (1 + returns[i]);
    }
    const FactorAnalysisOutcome outcome = performStatisticalAnalysis(rows, {kOpenInterest});
    const FactorAnalysisResult &result = outcome.factorResults[0];
    EXPECT_NEAR(result.ic, 1.0, 1e-12);
    EXPECT_NEAR(result.rankCorrelation, 1.0, 1e-12);
    // A correlation of 1 gives an infinite t value and a p value of 0, which gets the strongest
    // label.
    EXPECT_EQ(result.pValue, 0.0);
    EXPECT_EQ(result.significance, "高度显著");
    ASSERT_EQ(outcome.icirAnalysis.size(), 1u);
    for (double ic : outcome.icirAnalysis[0].monthlyIC)
        EXPECT_NEAR(ic, 1.0, 1e-12);
    // Sharpe: returns signed by a positive factor are the returns themselves.
    std::vector<double> kept;
    for (size_t i = 0; i < returns.size(); ++i) {
        if (rows[i].openInterest)
            kept.push_back(returns[i]);
    }
    double sum = 0;
    for (double r : kept)
        sum += r;
    // The expected ratio is the mean of the kept returns over their sample standard deviation,
    // with no scaling.
    EXPECT_DOUBLE_EQ(result.sharpeRatio, sum / static_cast<double>(kept.size()) / standardDeviation(kept));
    // Nothing published is NaN.
    for (const CorrelationData &entry : outcome.correlationMatrix) {
        EXPECT_FALSE(std::isnan(entry.pValue));
        EXPECT_FALSE(std::isnan(entry.confidenceInterval.lower));
    }
}

TEST(FactorAnalysisEngine, tooLittleDataGivesZeros)
{
    const std::vector<std::string> names = {kVolume, "未知因子"};
    // Zero or one row gives no returns at all, so every name, known or not, gets the same all-zero
    // result.
    for (const size_t count : {size_t{0}, size_t{1}}) {
        const std::vector<FactorData> rows = rowsWithPrices(std::vector<double>(count, 10.0));
        const FactorAnalysisOutcome outcome = performStatisticalAnalysis(rows, names);
        ASSERT_EQ(outcome.factorResults.size(), 2u);
        for (const FactorAnalysisResult &result : outcome.factorResults) {
            // Only the name carries over; everything else is zero except the not-significant
            // label, one field set to 1 and the negative trend a zero IC gets.
            const FactorAnalysisResult expected{result.factorName, 0, 0, 0, 0, "不显著", 0, 1, 0, 0, "负向", 0, 0, 0};
            EXPECT_EQ(result, expected);
        }
        EXPECT_TRUE(outcome.icirAnalysis.empty());
        EXPECT_TRUE(outcome.correlationMatrix.empty());
        EXPECT_TRUE(outcome.factorEffectiveness.empty());
    }
    // An empty name list gives a default outcome even when there are prices.
    const FactorAnalysisOutcome none = performStatisticalAnalysis(rowsWithPrices({1, 2, 3}), {});
    EXPECT_EQ(none, FactorAnalysisOutcome{});
}

TEST(FactorAnalysisEngine, matrixOrderAndDiagonal)
{
    std::vector<double> prices;
    for (int i = 0; i < 30; ++i)
        prices.push_back(50 + std::cos(i * 0.5) * 3);
    std::vector<FactorData> rows = rowsWithPrices(prices);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].volatility = 1 + std::sin(static_cast<double>(i));
        rows[i].fundingRate = 0.0001 * static_cast<double>(i % 5);
    }
    rows[4].accountLongShortRatio = 1.2; // two values only: in no entry, not even its own
    rows[9].accountLongShortRatio = 0.8;
    // Volume, funding and volatility have values on every row, so only the two-value account ratio
    // is left out of the matrix.
    const std::vector<std::string> names = {kVolume, kFundingRate, kAccountRatio, kVolatility};
    const std::vector<CorrelationData> matrix = generateAdvancedCorrelationMatrix(rows, names);
    // Each factor in turn contributes its diagonal entry, then (a, b) and (b, a) for each later
    // factor. k factors thus give k + k(k - 1) = k^2 entries: 9 for the three kept here.
    const std::vector<std::pair<std::string, std::string>> order = {
        {kVolume, kVolume},           {kVolume, kFundingRate},      {kFundingRate, kVolume},
        {kVolume, kVolatility},       {kVolatility, kVolume},       {kFundingRate, kFundingRate},
        {kFundingRate, kVolatility},  {kVolatility, kFundingRate},  {kVolatility, kVolatility}};
    ASSERT_EQ(matrix.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(matrix[i].factor1, order[i].first) << i;
        EXPECT_EQ(matrix[i].factor2, order[i].second) << i;
        if (matrix[i].factor1 == matrix[i].factor2) {
            EXPECT_EQ(matrix[i].correlation, 1.0);
            EXPECT_EQ(matrix[i].pValue, 0.0);
            EXPECT_EQ(matrix[i].confidenceInterval, (ConfidenceInterval{1, 1}));
        }
    }
    // Both orders of a pair carry the same correlation and interval.
    EXPECT_EQ(matrix[1].correlation, matrix[2].correlation);
    EXPECT_EQ(matrix[1].confidenceInterval, matrix[2].confidenceInterval);
}

TEST(FactorAnalysisEngine, oneWindowIC)
{
    std::vector<double> prices;
    for (int i = 0; i < 30; ++i)
        prices.push_back(20 + std::sin(i * 1.3));
    const std::vector<FactorData> rows = rowsWithPrices(prices);
    const FactorAnalysisOutcome outcome = performStatisticalAnalysis(rows, {kVolume});
    ASSERT_EQ(outcome.icirAnalysis.size(), 1u);
    const ICIRAnalysis &icir = outcome.icirAnalysis[0];
    ASSERT_EQ(icir.monthlyIC.size(), 1u);
    // With a single window IC, the deviation, IR and both moments are all defined as 0.
    EXPECT_EQ(icir.icStd, 0.0);
    EXPECT_EQ(icir.monthlyIR, 0.0);
    EXPECT_EQ(icir.icSkewness, 0.0);
    EXPECT_EQ(icir.icKurtosis, 0.0);
    EXPECT_EQ(icir.positiveICRate, icir.monthlyIC[0] > 0 ? 1.0 : 0.0);
    ASSERT_EQ(outcome.factorEffectiveness.size(), 1u);
    // A zero IC deviation gives full stability. The effectiveness cases below fit 100 * (1 -
    // icStd), floored at 0.
    EXPECT_EQ(outcome.factorEffectiveness[0].stability, 100.0);

    // Twenty rows: a result, but no window and so no effectiveness.
    const FactorAnalysisOutcome short20 = performStatisticalAnalysis(rowsWithPrices({prices.begin(), prices.begin() + 20}), {kVolume});
    EXPECT_EQ(short20.factorResults.size(), 1u);
    EXPECT_TRUE(short20.icirAnalysis.empty());
    EXPECT_TRUE(short20.factorEffectiveness.empty());
}

TEST(FactorAnalysisEngine, effectivenessScores)
{
    struct Case
    {
        double ic, ir, pValue, icStd, sharpe;
        double effectiveness, stability, capacity;
        const char *recommendation;
    };
    // The cases fit effectiveness = min(100|ic|, 50) + min(25|ir|, 25), plus 25 when p < 0.05. For
    // the first case that is 30 + 12.5 + 25 = 67.5. Capacity fits min(50|sharpe|, 100): 0.4 gives
    // 20, and -3 is capped at 100. A p value of exactly 0.05 misses the bonus.
    const Case cases[] = {
        {0.3, 0.5, 0.01, 0.2, 0.4, 67.5, 80, 20, "推荐"},
        {0.3, 1.0, 0.049, 0.0, 2.0, 80, 100, 100, "强烈推荐"},
        {0.35, 0.0, 0.01, 0.5, 0.0, 60, 50, 0, "推荐"},
        {0.4, 0.0, 0.05, 1.5, -3.0, 40, 0, 100, "观察"},
        {-0.9, -2.0, 0.2, 0.1, 0.1, 75, 90, 5, "推荐"},
        {0.1, 0.1, 0.5, 0.1, 0.1, 12.5, 90, 5, "不推荐"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.effectiveness);
        FactorAnalysisResult result;
        result.factorName = "F";
        result.ic = c.ic;
        result.ir = c.ir;
        result.pValue = c.pValue;
        result.sharpeRatio = c.sharpe;
        ICIRAnalysis icir;
        icir.factorName = "F";
        icir.icStd = c.icStd;
        // Only names that have both a result and an ICIR entry are scored, so "G" yields nothing
        // and one score comes back.
        const std::vector<FactorEffectiveness> scores = generateFactorEffectiveness({"F", "G"}, {result}, {icir});
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_DOUBLE_EQ(scores[0].effectiveness, c.effectiveness);
        EXPECT_DOUBLE_EQ(scores[0].stability, c.stability);
        EXPECT_DOUBLE_EQ(scores[0].capacity, c.capacity);
        EXPECT_DOUBLE_EQ(scores[0].turnover, std::fabs(c.ic) * 2);
        EXPECT_EQ(scores[0].recommendation, c.recommendation);
    }
}

TEST(FactorAnalysisEngine, visitingOrderIsThePanelOrder)
{
    // Known factors come first in a fixed panel order and unknown names follow alphabetically. The
    // repeated volume name appears once.
    EXPECT_EQ(visitingOrder({kVolatility, "zzz", kVolume, "abc", kFundingRate, kVolume}),
              (std::vector<std::string>{kVolume, kFundingRate, kVolatility, "abc", "zzz"}));
    EXPECT_TRUE(visitingOrder({}).empty());
}
