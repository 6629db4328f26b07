/*
 * Builds the quantitative analysis's MACD and StochRSI results from close prices, using the shared
 * series builders and the SignalRules functions. Each builder checks a minimum length and
 * otherwise returns createEmptyResult. It then derives its lines, reads their last values through
 * lastOrZero, and fills signal and strength before recommendation, confidence and risk, which take
 * them as inputs. calculateTechnicalIndicator dispatches by name.
 */
#include "TechnicalEngine.h"

#include "IndicatorSeries.h"
#include "SignalRules.h"

#include <algorithm>
#include <cmath>

namespace vantorel::technical {

std::vector<double> calculateEMASequence(const std::vector<double> &prices, int period)
{
    return indicators::calculateEMASequence(prices, period);
}

std::vector<double> calculateSMA(const std::vector<double> &values, int period)
{
    return indicators::calculateSMA(values, period);
}

std::vector<double> calculateRSI(const std::vector<double> &prices, int period)
{
    return indicators::calculateRSI(prices, period);
}

TechnicalIndicatorResult createEmptyResult(const std::string &indicatorName)
{
    TechnicalIndicatorResult result;
    result.indicatorName = indicatorName;
    result.signal = "无信号";
    result.trend = "无趋势";
    result.recommendation = "数据不足";
    result.riskLevel = "未知";
    return result;
}

namespace {

double lastOrZero(const std::vector<double> &series)
{
    return series.empty() ? 0 : series.back();
}

} // namespace

TechnicalIndicatorResult calculateMACD(const std::vector<double> &prices)
{
    // 26 prices are the fewest EMA26 accepts; they give a one-value MACD line and an empty signal
    // line.
    if (prices.size() <= 25)
        return createEmptyResult(kMACD);
    const std::vector<double> ema12 = calculateEMASequence(prices, 12);
    const std::vector<double> ema26 = calculateEMASequence(prices, 26);

    // Both averages end at the last price, so kline t is element t - 11 and t - 25.
    std::vector<double> macdLine;
    macdLine.reserve(ema26.size());
    // macdLine has count - 25 values, one per kline from 25 on.
    for (size_t t = 25; t < prices.size(); ++t)
        macdLine.push_back(ema12[t - 11] - ema26[t - 25]);

    std::vector<double> signalLine = calculateEMASequence(macdLine, 9);
    std::vector<double> histogram;
    histogram.reserve(signalLine.size());
    // The signal line is 8 values shorter than macdLine, so offset aligns both at the last kline.
    // With fewer than 9 MACD values the signal is empty and the loop does not run.
    const size_t offset = macdLine.size() - signalLine.size();
    for (size_t k = 0; k < signalLine.size(); ++k)
        histogram.push_back(macdLine[k + offset] - signalLine[k]);

    const double macd = lastOrZero(macdLine);
    const double signalValue = lastOrZero(signalLine);
    const double histogramValue = lastOrZero(histogram);

    TechnicalIndicatorResult result;
    result.indicatorName = kMACD;
    result.currentValue = macd;
    result.signal = generateMACDSignal(macd, signalValue, histogramValue);
    // The added 0.001 keeps the ratio finite at MACD 0; a histogram of 0.02 with MACD 0.05 gives
    // 0.02/0.051 ≈ 0.39.
    result.signalStrength = std::min(1.0, std::fabs(histogramValue) / (std::fabs(macd) + 0.001));
    result.accuracy = calculateMACDAccuracy(macdLine, signalLine, prices);
    result.trend = histogramValue > 0 ? "上升" : "下降";
    result.recommendation = getMACDRecommendation(result.signal, result.signalStrength);
    result.confidence = calculateConfidence(result.signalStrength, result.accuracy);
    result.riskLevel = getRiskLevel(result.signalStrength);
    // This copy must be taken before macdLine is moved out on the next line.
    result.historicalValues = macdLine;
    result.macdLine = std::move(macdLine);
    result.signalLine = std::move(signalLine);
    result.histogram = std::move(histogram);
    return result;
}

TechnicalIndicatorResult calculateStochRSI(const std::vector<double> &prices)
{
    // P prices give P - 30 %K and P - 32 %D values, so lastOrZero reads 0 for k below 31 prices
    // and for d below 33 prices.
    if (prices.size() < 30)
        return createEmptyResult(kStochRSI);
    const std::vector<double> rsi = calculateRSI(prices, 14);
    if (rsi.size() < 14)
        return createEmptyResult(kStochRSI);
    std::vector<double> stochRSI = indicators::stochasticOfRSI(rsi, 14);
    if (stochRSI.empty())
        return createEmptyResult(kStochRSI);

    const std::vector<double> kLine = calculateSMA(stochRSI, 3);
    const std::vector<double> dLine = calculateSMA(kLine, 3);
    const double k = lastOrZero(kLine);
    const double d = lastOrZero(dLine);
    const double s = lastOrZero(stochRSI);

    TechnicalIndicatorResult result;
    result.indicatorName = kStochRSI;
    result.currentValue = s;
    result.signal = generateStochRSISignal(k, d, s);
    result.signalStrength = calculateStochRSIStrength(k, d);
    result.accuracy = calculateStochRSIAccuracy(kLine, dLine, prices);
    // Equal k and d, including both 0 from short lines, read as the falling trend.
    result.trend = k > d ? "上升" : "下降";
    result.recommendation = getStochRSIRecommendation(result.signal, result.signalStrength);
    result.confidence = calculateConfidence(result.signalStrength, result.accuracy);
    result.riskLevel = getRiskLevel(result.signalStrength);
    // historicalValues holds the raw stochastic series, not %K.
    result.historicalValues = std::move(stochRSI);
    return result;
}

TechnicalIndicatorResult calculateTechnicalIndicator(const std::string &indicator, const std::vector<double> &prices)
{
    if (indicator == kMACD)
        return calculateMACD(prices);
    if (indicator == kStochRSI)
        return calculateStochRSI(prices);
    return createEmptyResult(indicator);
}

} // namespace vantorel::technical
