/*
 * Turns the aligned rows into the published statistics. performStatisticalAnalysis derives one
 * return list from the row prices, then each generator takes a factor's series by name through
 * getFactorValues and pairs it with those returns or with another factor's series. The per-factor
 * results and the window IC analyses are computed independently of each other, while the
 * effectiveness scores read both, joined by factor name, so they must come last. Nothing is kept
 * between calls.
 */
#include "FactorAnalysisEngine.h"

#include "SelectionOrder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantorel::factor {

FactorSeries getFactorValues(const std::vector<FactorData> &rows, const std::string &name)
{
    // A pointer to one of the optional members picks the column, so the five optional factors
    // share one copy loop; volume is a plain double and is handled first, with every row giving a
    // present value.
    std::optional<double> FactorData::*field = nullptr;
    if (name == kVolume) {
        FactorSeries values;
        values.reserve(rows.size());
        for (const FactorData &row : rows)
            values.emplace_back(row.volume);
        return values;
    }
    // An unknown name gives an empty series, which pairs with no returns, so its correlations come
    // out 0.
    if (name == kOpenInterest)
        field = &FactorData::openInterest;
    else if (name == kFundingRate)
        field = &FactorData::fundingRate;
    else if (name == kAccountRatio)
        field = &FactorData::accountLongShortRatio;
    else if (name == kPositionRatio)
        field = &FactorData::positionLongShortRatio;
    else if (name == kVolatility)
        field = &FactorData::volatility;
    else
        return {};
    FactorSeries values;
    values.reserve(rows.size());
    for (const FactorData &row : rows)
        values.push_back(row.*field);
    return values;
}

std::vector<double> calculateReturns(const std::vector<FactorData> &rows)
{
    std::vector<double> prices;
    prices.reserve(rows.size());
    for (const FactorData &row : rows)
        prices.push_back(row.price);
    // Return k is the change from row k's close to row k+1's, so n rows give n - 1 returns, and
    // pairing row i with return i sets each factor value against the move that follows it.
    return calculateReturns(prices);
}

namespace {

size_t presentCount(const FactorSeries &values)
{
    return static_cast<size_t>(std::count_if(values.begin(), values.end(), [](const auto &v) { return v.has_value(); }));
}

// Counts above 2^30 (1073741824) are capped so the conversion to int cannot overflow.
int sampleSize(size_t count)
{
    return static_cast<int>(std::min<size_t>(count, 1u << 30));
}

} // namespace

std::vector<FactorAnalysisResult> generateAdvancedFactorAnalysisResults(const std::vector<FactorData> &rows,
                                                                        const std::vector<std::string> &names,
                                                                        const std::vector<double> &returns)
{
    std::vector<FactorAnalysisResult> results;
    results.reserve(names.size());
    for (const std::string &name : names) {
        const FactorSeries values = getFactorValues(rows, name);
        const PairedSamples pairs = pairWithReturns(values, returns);
        FactorAnalysisResult result;
        result.factorName = name;
        result.ic = calculatePearsonCorrelation(pairs.factor, pairs.returns);
        result.ir = calculateIR(values, returns);
        result.correlation = result.ic;
        result.rankCorrelation = calculateSpearmanCorrelation(pairs.factor, pairs.returns);
        // The t-test's sample size is the number of rows where the factor has a value, counted
        // over all rows rather than over the pairs behind the IC.
        const TTest test = calculateTTest(result.correlation, sampleSize(presentCount(values)));
        result.tValue = test.tValue;
        result.pValue = test.pValue;
        result.significance = getSignificanceLevel(result.pValue);
        result.sharpeRatio = calculateFactorSharpeRatio(values, returns);
        // Drawdown is taken over the factor's own present values, not over returns.
        result.maxDrawdown = calculateMaxDrawdown(presentValues(values));
        // ICIR here is the product of IC and IR.
        result.icir = result.ic * result.ir;
        result.contribution = std::fabs(result.ic) * 100;
        // An IC of exactly 0 takes the second label, as a negative one does.
        result.trend = result.ic > 0 ? "正向" : "负向";
        result.changePercent = result.ic * 100;
        results.push_back(std::move(result));
    }
    return results;
}

std::vector<ICIRAnalysis> generateICIRAnalysis(const std::vector<FactorData> &rows,
                                               const std::vector<std::string> &names,
                                               const std::vector<double> &returns)
{
    std::vector<ICIRAnalysis> analyses;
    for (const std::string &name : names) {
        const FactorSeries values = getFactorValues(rows, name);
        // These windows step by a whole window and do not overlap, unlike the stride-1 windows of
        // calculateIR; a factor with fewer present pairs than one window is left out, so this list
        // can be shorter than names.
        std::vector<double> ics = calculateWindowICs(pairWithReturns(values, returns), kICWindow);
        if (ics.empty())
            continue;
        ICIRAnalysis analysis;
        analysis.factorName = name;
        double sum = 0;
        for (double ic : ics)
            sum += ic;
        analysis.icMean = sum / static_cast<double>(ics.size());
        analysis.icStd = standardDeviation(ics);
        // Example: window ICs 0.2, -0.1 and 0.3 give a mean of 0.133, a sample deviation of 0.208,
        // an IR of about 0.64 and a positive rate of 2/3.
        analysis.monthlyIR = analysis.icStd > 0 ? analysis.icMean / analysis.icStd : 0;
        analysis.icSkewness = calculateSkewness(ics);
        analysis.icKurtosis = calculateKurtosis(ics);
        const auto positive = std::count_if(ics.begin(), ics.end(), [](double ic) { return ic > 0; });
        analysis.positiveICRate = static_cast<double>(positive) / static_cast<double>(ics.size());
        analysis.icDecay = calculateICDecay(values, returns);
        analysis.monthlyIC = std::move(ics);
        analyses.push_back(std::move(analysis));
    }
    return analyses;
}

namespace {

// The rows where both factors have a value, paired by row.
void pairByRow(const FactorSeries &a, const FactorSeries &b, std::vector<double> &x, std::vector<double> &y)
{
    // Only the shorter length is walked, and a row with a gap in either factor is dropped from
    // both lists so they stay paired.
    const size_t rows = std::min(a.size(), b.size());
    x.clear();
    y.clear();
    for (size_t i = 0; i < rows; ++i) {
        if (a[i] && b[i]) {
            x.push_back(*a[i]);
            y.push_back(*b[i]);
        }
    }
}

} // namespace

std::vector<CorrelationData> generateAdvancedCorrelationMatrix(const std::vector<FactorData> &rows,
                                                               const std::vector<std::string> &names)
{
    std::vector<FactorSeries> series;
    series.reserve(names.size());
    for (const std::string &name : names)
        series.push_back(getFactorValues(rows, name));

    std::vector<CorrelationData> matrix;
    std::vector<double> x;
    std::vector<double> y;
    for (size_t i = 0; i < names.size(); ++i) {
        // Starting j at i computes each unordered pair once, the diagonal included; the mirrored
        // entry reuses the same figures.
        for (size_t j = i; j < names.size(); ++j) {
            pairByRow(series[i], series[j], x, y);
            const size_t count = x.size();
            // Pairs sharing two rows or fewer are left out in both directions, so the matrix need
            // not hold every pair.
            if (count <= 2)
                continue;
            // Equal names score exactly 1; the t-test's 1 - r*r is then 0, t becomes infinite, the
            // p-value 0, and the interval comes out as [1, 1].
            const double correlation = names[i] == names[j] ? 1.0 : calculatePearsonCorrelation(x, y);
            const int size = sampleSize(count);
            const double pValue = calculateTTest(correlation, size).pValue;
            const ConfidenceInterval interval = calculateCorrelationConfidenceInterval(correlation, size);
            matrix.push_back({names[i], names[j], correlation, pValue, interval});
            if (i != j)
                matrix.push_back({names[j], names[i], correlation, pValue, interval});
        }
    }
    return matrix;
}

std::vector<FactorEffectiveness> generateFactorEffectiveness(const std::vector<std::string> &names,
                                                             const std::vector<FactorAnalysisResult> &results,
                                                             const std::vector<ICIRAnalysis> &icirAnalysis)
{
    std::vector<FactorEffectiveness> scores;
    for (const std::string &name : names) {
        // A factor is scored only when it has both an ICIR analysis and a result; the first entry
        // with its name is the one used.
        const auto analysis = std::find_if(icirAnalysis.begin(), icirAnalysis.end(),
                                           [&name](const ICIRAnalysis &a) { return a.factorName == name; });
        if (analysis == icirAnalysis.end())
            continue;
        const auto result = std::find_if(results.begin(), results.end(),
                                         [&name](const FactorAnalysisResult &r) { return r.factorName == name; });
        if (result == results.end())
            continue;
        FactorEffectiveness score;
        score.factorName = name;
        // Effectiveness runs from 0 to 100: up to 50 from |IC|, up to 25 from |IR| and 25 more for
        // p below 0.05. Example: IC 0.3, IR 1.2 and p 0.01 give 30 + 25 + 25 = 80, the top tier.
        score.effectiveness = std::min(std::fabs(result->ic) * 100, 50.0) + std::min(std::fabs(result->ir) * 25, 25.0) +
                              (result->pValue < 0.05 ? 25.0 : 0.0);
        score.capacity = std::min(std::fabs(result->sharpeRatio) * 50, 100.0);
        score.turnover = std::fabs(result->ic) * 2;
        // Stability drops one point per 0.01 of IC deviation and stops at 0.
        score.stability = std::max(0.0, 100 - analysis->icStd * 100);
        if (score.effectiveness >= 80)
            score.recommendation = "强烈推荐";
        else if (score.effectiveness >= 60)
            score.recommendation = "推荐";
        else if (score.effectiveness >= 40)
            score.recommendation = "观察";
        else
            score.recommendation = "不推荐";
        scores.push_back(std::move(score));
    }
    return scores;
}

FactorAnalysisOutcome performStatisticalAnalysis(const std::vector<FactorData> &rows,
                                                 const std::vector<std::string> &names)
{
    FactorAnalysisOutcome outcome;
    const std::vector<double> returns = calculateReturns(rows);
    outcome.factorResults = generateAdvancedFactorAnalysisResults(rows, names, returns);
    outcome.icirAnalysis = generateICIRAnalysis(rows, names, returns);
    outcome.correlationMatrix = generateAdvancedCorrelationMatrix(rows, names);
    outcome.factorEffectiveness = generateFactorEffectiveness(names, outcome.factorResults, outcome.icirAnalysis);
    return outcome;
}

std::vector<std::string> visitingOrder(const std::vector<std::string> &selection)
{
    return selectionInOrder(kFactorNames, selection);
}

} // namespace vantorel::factor
