#pragma once

#include "QuantitativeAnalysisRecords.h"

#include <string>
#include <vector>

namespace vantorel {
class ScanRun;
}

// One quantitative analysis without any event loop: fetches the klines of the symbol and
// period it was started with, turns them into rows and computes one result per indicator
// (in the order given). Writes the analysis's console lines; throws a failure of the kline
// request. Runs on a worker thread.
class QuantitativeAnalysisPipeline
{
public:
    static constexpr int kKlineLimit = 500;

    struct Request
    {
        std::string symbol;
        std::string period;
        std::vector<std::string> indicators; // in visiting order
    };

    struct Result
    {
        std::vector<QuantitativeFactorData> historicalData;
        std::vector<TechnicalIndicatorResult> technicalResults;
    };

    static Result run(vantorel::ScanRun &run, const Request &request);

    // "MACD", then "StochRSI", then any other names in byte order; duplicates dropped.
    static std::vector<std::string> visitingOrder(const std::vector<std::string> &selection);
};
