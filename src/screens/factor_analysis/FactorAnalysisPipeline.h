#pragma once

#include "FactorAnalysisRecords.h"
#include "analysis/FactorAnalysisEngine.h"

#include <string>
#include <vector>

namespace vantorel {
class ScanRun;
}

// One factor analysis without any event loop: fetches the klines, then the selected history
// series concurrently, aligns them into rows and computes every statistic, all from the
// inputs it was started with. Writes the analysis's console lines. Throws the first failure
// (the kline request, then the history requests in the order position ratio, account ratio,
// funding rate, open interest). Runs on a worker thread.
class FactorAnalysisPipeline
{
public:
    static constexpr int kKlineLimit = 200;
    static constexpr int kHistoryLimit = 200;

    struct Request
    {
        std::string symbol;
        std::string period;
        std::vector<std::string> factors; // in visiting order
    };

    struct Result
    {
        std::vector<FactorData> historicalData;
        vantorel::factor::FactorAnalysisOutcome statistics;
    };

    static Result run(vantorel::ScanRun &run, const Request &request);
};
