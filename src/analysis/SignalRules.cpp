/*
 * Maps the current MACD and StochRSI readings to signal labels, strength, back-tested accuracy,
 * recommendation, confidence and risk. The recommendation functions compare the signal labels by
 * exact string, so both sets of literals must stay identical. crossoverAccuracy serves both
 * indicators with different minimums and fallbacks.
 */
#include "SignalRules.h"

#include <algorithm>
#include <cmath>

namespace vantorel::technical {

std::string generateMACDSignal(double macd, double signal, double histogram)
{
    // Rules are checked in order: a histogram above 0.001 with MACD above the signal takes the
    // first label, and a smaller positive one takes the second. Equal lines fall through to the
    // last label.
    if (macd > signal && histogram > 0 && histogram > 0.001)
        return "强烈买入";
    if (macd > signal && histogram > 0)
        return "买入";
    if (macd < signal && histogram < 0 && histogram < -0.001)
        return "强烈卖出";
    if (macd < signal && histogram < 0)
        return "卖出";
    return "持有";
}

std::string generateStochRSISignal(double k, double d, double stochRSI)
{
    // A value under 0.2 also passes the 0.3 test, so the stricter test must come first.
    if (stochRSI < 0.2 && k > d)
        return "强烈买入";
    if (stochRSI < 0.3 && k > d)
        return "买入";
    if (stochRSI > 0.8 && k < d)
        return "强烈卖出";
    if (stochRSI > 0.7 && k < d)
        return "卖出";
    return "持有";
}

double calculateStochRSIStrength(double k, double d)
{
    // Averages the %K-%D gap with the farther line's distance from 0.5, scaled to 0..1, and caps
    // the result at 1; k = 0.9 and d = 0.7 give (0.2 + 0.8)/2 = 0.5.
    const double gap = std::fabs(k - d);
    const double distance = std::max(std::fabs(k - 0.5), std::fabs(d - 0.5));
    return std::min(1.0, (gap + distance / 0.5) / 2);
}

namespace {

// Back-test of crossovers of A over B, each confirmed or not by the next close.
double crossoverAccuracy(const std::vector<double> &fast, const std::vector<double> &slow,
                         const std::vector<double> &prices, size_t minimum, double withoutCrossover)
{
    // Too few values give a neutral 0.5, whatever withoutCrossover is.
    if (fast.size() <= minimum || slow.size() <= minimum || prices.size() <= minimum)
        return 0.5;
    const size_t n = prices.size();
    const size_t common = std::min(fast.size(), slow.size());
    // A series longer than the prices has no kline for its front; start where all three meet.
    const size_t first = n >= common ? n - common + 1 : 1;
    // Value of a series at kline t, by the rule that every series ends at the last kline.
    auto at = [n](const std::vector<double> &series, size_t t) { return series[series.size() - n + t]; };
    int crossovers = 0;
    int confirmed = 0;
    // t + 2 <= n keeps prices[t + 1] in range; a crossover at kline t is judged by the move from
    // close t to close t + 1.
    for (size_t t = first; t + 2 <= n; ++t) {
        const double a = at(fast, t);
        const double b = at(slow, t);
        const double previousA = at(fast, t - 1);
        const double previousB = at(slow, t - 1);
        if (a > b && previousA <= previousB) {
            ++crossovers;
            if (prices[t + 1] > prices[t])
                ++confirmed;
        } else if (a < b && previousA >= previousB) {
            ++crossovers;
            if (!(prices[t + 1] > prices[t]))
                ++confirmed;
        }
    }
    if (crossovers == 0)
        return withoutCrossover;
    // For example, 4 crossovers with 3 confirmed give 0.75.
    return static_cast<double>(confirmed) / crossovers;
}

} // namespace

double calculateMACDAccuracy(const std::vector<double> &macdHistory, const std::vector<double> &signalHistory,
                             const std::vector<double> &prices)
{
    return crossoverAccuracy(macdHistory, signalHistory, prices, 10, 0.5);
}

double calculateStochRSIAccuracy(const std::vector<double> &kHistory, const std::vector<double> &dHistory,
                                 const std::vector<double> &prices)
{
    return crossoverAccuracy(kHistory, dHistory, prices, 5, 0.6);
}

std::string getMACDRecommendation(const std::string &signal, double strength)
{
    if (signal == "强烈买入")
        return strength > 0.7 ? "建议做多" : "谨慎做多";
    if (signal == "买入")
        return "可考虑做多";
    if (signal == "强烈卖出")
        return strength > 0.7 ? "建议做空" : "谨慎做空";
    if (signal == "卖出")
        return "可考虑做空";
    return "观望";
}

std::string getStochRSIRecommendation(const std::string &signal, double strength)
{
    if (signal == "强烈买入")
        return strength > 0.7 ? "超卖反弹" : "底部信号";
    if (signal == "买入")
        return "逢低买入";
    if (signal == "强烈卖出")
        return strength > 0.7 ? "超买回调" : "顶部信号";
    if (signal == "卖出")
        return "逢高卖出";
    return "震荡整理";
}

double calculateConfidence(double signalStrength, double accuracy)
{
    // Strength 0.5 and accuracy 0.8 give 0.2 + 0.48 = 0.68.
    return signalStrength * 0.4 + accuracy * 0.6;
}

std::string getRiskLevel(double signalStrength)
{
    if (signalStrength > 0.8)
        return "高";
    if (signalStrength > 0.5)
        return "中";
    return "低";
}

} // namespace vantorel::technical
