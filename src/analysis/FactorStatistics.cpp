/*
 * Supplies the numeric building blocks of the factor analysis: returns from prices, Pearson and
 * rank correlation, a normal-approximation t-test, a Fisher confidence interval, sample moments,
 * and the pairing of a gapped factor series with returns, cut into windows of ICs. Gapped series
 * are first reduced to aligned plain lists by pairWithReturns or presentValues, and the statistics
 * then work on those lists. Degenerate input, such as too few values, no spread or mismatched
 * lengths, mostly yields 0 rather than NaN.
 */
#include "FactorStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace vantorel::factor {

std::vector<double> calculateReturns(const std::vector<double> &prices)
{
    std::vector<double> returns;
    if (prices.size() < 2)
        return returns;
    returns.reserve(prices.size() - 1);
    // Prices 100, 110 and 99 give 0.1 and -0.1; a previous price of 0 gives an infinite or NaN
    // return.
    for (size_t i = 1; i < prices.size(); ++i)
        returns.push_back((prices[i] - prices[i - 1]) / prices[i - 1]);
    return returns;
}

double calculatePearsonCorrelation(const std::vector<double> &x, const std::vector<double> &y)
{
    if (x.size() != y.size() || x.size() < 2)
        return 0;
    const auto n = static_cast<double>(x.size());
    double sumX = 0;
    double sumY = 0;
    double sumXY = 0;
    double sumXX = 0;
    double sumYY = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sumX += x[i];
        sumY += y[i];
        sumXY += x[i] * y[i];
        sumXX += x[i] * x[i];
        sumYY += y[i] * y[i];
    }
    const double numerator = n * sumXY - sumX * sumY;
    const double denominator = std::sqrt((n * sumXX - sumX * sumX) * (n * sumYY - sumY * sumY));
    // Zero spread in either list, or a NaN denominator, gives 0 through the negated test.
    if (!(denominator > 0))
        return 0;
    const double correlation = numerator / denominator;
    // Sums that overflow give inf / inf; such data have no meaningful correlation.
    return std::isnan(correlation) ? 0 : correlation;
}

std::vector<double> getRanks(const std::vector<double> &values)
{
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // NaN sorts last so the order stays a strict weak ordering.
    std::stable_sort(order.begin(), order.end(), [&values](size_t a, size_t b) {
        const double x = values[a];
        const double y = values[b];
        if (std::isnan(x))
            return false;
        return std::isnan(y) || x < y;
    });
    std::vector<double> ranks(values.size());
    for (size_t k = 0; k < order.size(); ++k)
        ranks[order[k]] = static_cast<double>(k + 1);
    return ranks;
}

double calculateSpearmanCorrelation(const std::vector<double> &x, const std::vector<double> &y)
{
    if (x.size() != y.size() || x.size() < 2)
        return 0;
    auto finite = [](double value) { return std::isfinite(value); };
    // A return after a zero price has no place in an order.
    if (!std::all_of(x.begin(), x.end(), finite) || !std::all_of(y.begin(), y.end(), finite))
        return 0;
    return calculatePearsonCorrelation(getRanks(x), getRanks(y));
}

namespace {

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    // An empty list would give NaN; every caller here reaches it only with at least one value.
    return sum / static_cast<double>(values.size());
}

double clampCorrelation(double correlation)
{
    return std::clamp(correlation, -1.0, 1.0);
}

} // namespace

double standardDeviation(const std::vector<double> &values)
{
    if (values.size() < 2)
        return 0;
    const double average = mean(values);
    double squares = 0;
    for (double value : values)
        squares += std::pow(value - average, 2);
    // Divides by n - 1; e.g. 1 and 3 give sqrt(2 / 1), about 1.414.
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

TTest calculateTTest(double correlation, int sampleSize)
{
    if (sampleSize <= 2 || std::isnan(correlation))
        return {0, 1};
    // Clamping keeps 1 - r*r at or above 0; an r of ±1 makes t infinite and the p-value 0.
    const double r = clampCorrelation(correlation);
    const double tValue = r * std::sqrt((sampleSize - 2) / (1 - r * r));
    // A two-sided p-value from the normal curve rather than Student's t; e.g. r 0.5 with 27
    // samples gives t of about 2.89 and p of about 0.004.
    const double pValue = 2 * (1 - normalCDF(std::fabs(tValue)));
    return {tValue, pValue};
}

double normalCDF(double x)
{
    // The qualified name selects this file's approximation rather than the standard library's erf.
    return 0.5 * (1 + factor::erf(x / std::sqrt(2.0)));
}

double erf(double x)
{
    const double sign = x < 0 ? -1 : 1;
    const double a = std::fabs(x);
    // A polynomial in t = 1 / (1 + 0.3275911|x|) times e^(-x²), mirrored by the sign so the
    // function stays odd; at 0 the coefficients sum to about 1, so the result is about 0.
    const double t = 1 / (1 + 0.3275911 * a);
    const double y =
        1 - (((((1.061405429 * t - 1.453152027) * t + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t) *
                std::exp(-a * a);
    return sign * y;
}

std::string getSignificanceLevel(double pValue)
{
    // The bounds are strict: a p-value of exactly 0.05 falls to the third label.
    if (pValue < 0.01)
        return "高度显著";
    if (pValue < 0.05)
        return "显著";
    if (pValue < 0.1)
        return "边缘显著";
    return "不显著";
}

namespace {

// Mean of the power-th power of the values standardised by the sample deviation; none for
// fewer than `minimumCount` values or no spread.
std::optional<double> standardizedMoment(const std::vector<double> &values, int power, size_t minimumCount)
{
    if (values.size() < minimumCount)
        return std::nullopt;
    const double average = mean(values);
    const double deviation = standardDeviation(values);
    if (!(deviation > 0))
        return std::nullopt;
    double sum = 0;
    for (double value : values)
        sum += std::pow((value - average) / deviation, power);
    // The sum is divided by n, while the deviation uses n - 1.
    return sum / static_cast<double>(values.size());
}

} // namespace

double calculateSkewness(const std::vector<double> &values)
{
    return standardizedMoment(values, 3, 3).value_or(0);
}

double calculateKurtosis(const std::vector<double> &values)
{
    const std::optional<double> moment = standardizedMoment(values, 4, 4);
    // Reports the fourth moment less 3; fewer than four values or no spread give 0.
    return moment ? *moment - 3 : 0;
}

namespace {

// (e^2w - 1) / (e^2w + 1), with ±1 where e^2w leaves the double range.
double hyperbolicTangent(double w)
{
    if (std::isnan(w))
        return w;
    const double e = std::exp(2 * w);
    // For large negative w, e underflows to 0 and the formula already gives -1.
    if (std::isinf(e))
        return 1;
    return (e - 1) / (e + 1);
}

} // namespace

ConfidenceInterval calculateCorrelationConfidenceInterval(double correlation, int sampleSize)
{
    const double r = std::isnan(correlation) ? 0 : clampCorrelation(correlation);
    // Three samples or fewer leave no width, since the step divides by sqrt(n - 3).
    if (sampleSize <= 3)
        return {r, r};
    const double z = 0.5 * std::log((1 + r) / (1 - r));
    const double delta = 1.96 / std::sqrt(static_cast<double>(sampleSize - 3));
    // Fisher transform, a ±1.96 step in z, and back; e.g. r 0.5 with 28 samples gives z 0.549,
    // step 0.392 and about [0.156, 0.736]. An r of ±1 makes z infinite, so both ends are ±1.
    return {hyperbolicTangent(z - delta), hyperbolicTangent(z + delta)};
}

std::vector<double> presentValues(const FactorSeries &values)
{
    std::vector<double> present;
    present.reserve(values.size());
    for (const std::optional<double> &value : values) {
        if (value)
            present.push_back(*value);
    }
    return present;
}

PairedSamples pairWithReturns(const FactorSeries &values, const std::vector<double> &returns, size_t lag)
{
    PairedSamples pairs;
    if (lag >= returns.size())
        return pairs;
    // Value i meets return i + lag; e.g. five values, four returns and lag 1 pair rows 0 to 2 with
    // returns 1 to 3. Rows without a value are skipped, so the two lists stay index-aligned but
    // lose their row positions.
    const size_t rows = std::min(values.size(), returns.size() - lag);
    pairs.factor.reserve(rows);
    pairs.returns.reserve(rows);
    for (size_t i = 0; i < rows; ++i) {
        if (values[i]) {
            pairs.factor.push_back(*values[i]);
            pairs.returns.push_back(returns[i + lag]);
        }
    }
    return pairs;
}

double calculateIC(const FactorSeries &values, const std::vector<double> &returns)
{
    const PairedSamples pairs = pairWithReturns(values, returns);
    return calculatePearsonCorrelation(pairs.factor, pairs.returns);
}

std::vector<double> calculateWindowICs(const PairedSamples &pairs, size_t stride)
{
    std::vector<double> ics;
    const size_t count = pairs.factor.size();
    // A stride of 0 would never advance, so it yields no windows.
    if (stride == 0)
        return ics;
    std::vector<double> factorWindow(kICWindow);
    std::vector<double> returnWindow(kICWindow);
    // Windows span consecutive present pairs, not consecutive rows, and a trailing part shorter
    // than kICWindow is dropped; the two buffers are reused for every window.
    for (size_t start = 0; start + kICWindow <= count; start += stride) {
        std::copy_n(pairs.factor.begin() + static_cast<std::ptrdiff_t>(start), kICWindow, factorWindow.begin());
        std::copy_n(pairs.returns.begin() + static_cast<std::ptrdiff_t>(start), kICWindow, returnWindow.begin());
        ics.push_back(calculatePearsonCorrelation(factorWindow, returnWindow));
    }
    return ics;
}

double calculateIR(const FactorSeries &values, const std::vector<double> &returns)
{
    const std::vector<double> ics = calculateWindowICs(pairWithReturns(values, returns), 1);
    if (ics.empty())
        return 0;
    const double average = mean(ics);
    const double deviation = standardDeviation(ics);
    // The windows overlap here; fewer than two windows have no deviation and give 0.
    return deviation > 0 ? average / deviation : 0;
}

double calculateFactorSharpeRatio(const FactorSeries &values, const std::vector<double> &returns)
{
    const PairedSamples pairs = pairWithReturns(values, returns);
    std::vector<double> signedReturns;
    signedReturns.reserve(pairs.returns.size());
    for (size_t i = 0; i < pairs.returns.size(); ++i)
        signedReturns.push_back(pairs.factor[i] > 0 ? pairs.returns[i] : -pairs.returns[i]);
    const double deviation = standardDeviation(signedReturns);
    if (!(deviation > 0))
        return 0;
    const double ratio = mean(signedReturns) / deviation;
    return std::isnan(ratio) ? 0 : ratio;
}

double calculateMaxDrawdown(const std::vector<double> &values)
{
    if (values.size() < 2)
        return 0;
    double peak = values.front();
    double largest = 0;
    for (double value : values) {
        if (value > peak)
            peak = value;
        // A fall from a peak at or below 0 has no meaning as a fraction of that peak.
        if (!(peak > 0))
            continue;
        // Example: 2, 4, 3, 1, 5 peaks at 4 and falls to 1, a drawdown of 0.75.
        const double drawdown = (peak - value) / peak;
        if (drawdown >= largest)
            largest = drawdown;
    }
    return largest;
}

std::vector<double> calculateICDecay(const FactorSeries &values, const std::vector<double> &returns)
{
    std::vector<double> decay;
    for (size_t lag : {size_t{1}, size_t{5}, size_t{10}, size_t{20}}) {
        const PairedSamples pairs = pairWithReturns(values, returns, lag);
        // Always four entries; a lag at or past the number of returns leaves no pairs and gives 0.
        decay.push_back(calculatePearsonCorrelation(pairs.factor, pairs.returns));
    }
    return decay;
}

} // namespace vantorel::factor
