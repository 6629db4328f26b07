#pragma once

#include "FactorRecords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Numeric primitives and per-factor measures of the factor analysis. Pure functions of
// their inputs; none fails: too little data gives 0 (or an empty series).
namespace vantorel::factor {

// A factor's values, one per row of the analysis; absent where the row has none.
using FactorSeries = std::vector<std::optional<double>>;

// Simple returns from each price to the next: count - 1 values, none for fewer than 2.
std::vector<double> calculateReturns(const std::vector<double> &prices);

// 0 unless both have the same count n >= 2 and the spread is positive; never NaN.
double calculatePearsonCorrelation(const std::vector<double> &x, const std::vector<double> &y);
// Ordinal ranks from 1: ties are not averaged, the earlier position gets the lower rank.
std::vector<double> getRanks(const std::vector<double> &values);
// Pearson correlation of the ordinal ranks; 0 as Pearson's, and 0 when a value is not finite.
double calculateSpearmanCorrelation(const std::vector<double> &x, const std::vector<double> &y);
// Sample standard deviation (n - 1); 0 for fewer than 2 values.
double standardDeviation(const std::vector<double> &values);

struct TTest
{
    double tValue = 0;
    double pValue = 1;
    bool operator==(const TTest &) const = default;
};
// t statistic of a correlation and its two-sided p-value by the normal approximation. The
// correlation is clamped to [-1, 1] first, so ±1 gives an infinite t and a p-value of 0.
TTest calculateTTest(double correlation, int sampleSize);
double normalCDF(double x);
// Abramowitz and Stegun 7.1.26 (about 1e-9 at 0, not exactly 0).
double erf(double x);
std::string getSignificanceLevel(double pValue);

double calculateSkewness(const std::vector<double> &values);
// Excess kurtosis.
double calculateKurtosis(const std::vector<double> &values);
// 95 % interval by Fisher's z-transformation, the correlation clamped to [-1, 1] first.
ConfidenceInterval calculateCorrelationConfidenceInterval(double correlation, int sampleSize);

// The values a factor has, in row order.
std::vector<double> presentValues(const FactorSeries &values);

// Each present factor value paired with the return `lag` rows after its own row's return
// (the return of row i runs from row i to row i + 1); rows without a value are skipped.
struct PairedSamples
{
    std::vector<double> factor;
    std::vector<double> returns;
};
PairedSamples pairWithReturns(const FactorSeries &values, const std::vector<double> &returns, size_t lag = 0);

// Information coefficient: Pearson correlation of the paired samples.
double calculateIC(const FactorSeries &values, const std::vector<double> &returns);
// Pearson correlations of windows of 20 consecutive pairs, the windows `stride` pairs apart.
std::vector<double> calculateWindowICs(const PairedSamples &pairs, size_t stride);
// Mean over sample deviation of the rolling (stride 1) window ICs; 0 without spread.
double calculateIR(const FactorSeries &values, const std::vector<double> &returns);
// Mean over sample deviation of the returns signed by their factor value (positive: kept).
double calculateFactorSharpeRatio(const FactorSeries &values, const std::vector<double> &returns);
// Largest fall from a running peak above 0, as a fraction of that peak.
double calculateMaxDrawdown(const std::vector<double> &values);
// ICs with the returns 1, 5, 10 and 20 rows later, in this order.
std::vector<double> calculateICDecay(const FactorSeries &values, const std::vector<double> &returns);

inline constexpr size_t kICWindow = 20;

} // namespace vantorel::factor
