#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Records of the quantitative analysis. Every series in a result ends at the last kline:
// with N rows, element k of a series of length L belongs to row N - L + k.

// One analysed kline; the doubles are the strict decimal parse of the kline's texts, 0
// where a text does not parse.
struct QuantitativeFactorData
{
    int64_t timestamp = 0; // close time in whole seconds since the Unix epoch
    double price = 0;      // the close price (same value as close)
    double volume = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    bool operator==(const QuantitativeFactorData &) const = default;
};

// The result of one indicator of an analysis run.
struct TechnicalIndicatorResult
{
    std::string indicatorName;
    double currentValue = 0;
    std::string signal;
    double signalStrength = 0;
    double accuracy = 0;
    std::string trend;
    std::string recommendation;
    double confidence = 0;
    std::string riskLevel;
    std::vector<double> historicalValues;
    std::optional<std::vector<double>> macdLine;
    std::optional<std::vector<double>> signalLine;
    std::optional<std::vector<double>> histogram;
    bool operator==(const TechnicalIndicatorResult &) const = default;
};
