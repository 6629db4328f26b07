#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Records of the factor analysis: one time-aligned input row per kline, and the results.
// Plain values, compared field by field.

// One kline of the analysed contract with the history samples matched to it.
struct FactorData
{
    int64_t timestamp = 0; // close time in whole seconds since the Unix epoch
    double price = 0;      // close, 0 when the exchange's text does not parse
    double volume = 0;     // 0 when the text does not parse
    std::optional<double> openInterest;
    std::optional<double> fundingRate; // a fraction, not a percentage
    std::optional<double> accountLongShortRatio;
    std::optional<double> positionLongShortRatio;
    std::optional<double> volatility; // (high - low) / close * 100; absent unless close > 0
    bool operator==(const FactorData &) const = default;
};

struct FactorAnalysisResult
{
    std::string factorName;
    double ic = 0;
    double ir = 0;
    double icir = 0;
    double correlation = 0;
    std::string significance;
    double tValue = 0;
    double pValue = 0;
    double contribution = 0;
    double rankCorrelation = 0;
    std::string trend;
    double changePercent = 0;
    double sharpeRatio = 0;
    double maxDrawdown = 0;
    bool operator==(const FactorAnalysisResult &) const = default;
};

struct ConfidenceInterval
{
    double lower = 0;
    double upper = 0;
    bool operator==(const ConfidenceInterval &) const = default;
};

struct CorrelationData
{
    std::string factor1;
    std::string factor2;
    double correlation = 0;
    double pValue = 0;
    ConfidenceInterval confidenceInterval;
    bool operator==(const CorrelationData &) const = default;
};

struct ICIRAnalysis
{
    std::string factorName;
    std::vector<double> monthlyIC;
    double monthlyIR = 0;
    double icMean = 0;
    double icStd = 0;
    double icSkewness = 0;
    double icKurtosis = 0;
    double positiveICRate = 0;
    std::vector<double> icDecay; // lags 1, 5, 10 and 20
    bool operator==(const ICIRAnalysis &) const = default;
};

struct FactorEffectiveness
{
    std::string factorName;
    double effectiveness = 0;
    double stability = 0;
    double capacity = 0;
    double turnover = 0;
    std::string recommendation;
    bool operator==(const FactorEffectiveness &) const = default;
};

// The six factor names, in the order the parameter panel offers them.
namespace vantorel::factor {
inline constexpr const char *kVolume = "成交量";
inline constexpr const char *kOpenInterest = "持仓量";
inline constexpr const char *kFundingRate = "资金费率";
inline constexpr const char *kAccountRatio = "大户账户数多空比";
inline constexpr const char *kPositionRatio = "大户持仓量多空比";
inline constexpr const char *kVolatility = "波动率";
inline constexpr const char *kFactorNames[] = {kVolume, kOpenInterest, kFundingRate,
                                               kAccountRatio, kPositionRatio, kVolatility};
} // namespace vantorel::factor
