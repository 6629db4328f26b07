#pragma once

#include "FundingRateData.h"
#include "runtime/ScanOutcome.h"

#include <functional>
#include <string>

class BinanceAPI;
class RateLimitGate;

// The funding-rate scan's work, free of any event loop: walks every trading perpetual
// contract one after another and reports through `steps`, which the model runs on the
// main thread. A step answering false (the model is going away) ends the scan at once.
// Runs on a worker thread.
class FundingRateScan
{
public:
    static constexpr double kMinimumTurnover = 50'000'000.0;
    static constexpr double kPercentThreshold = -0.1;

    struct Steps
    {
        std::function<bool(int totalCount)> counted;
        std::function<bool(int scannedCount, const std::string &symbol)> progress;
        std::function<bool(const FundingRateData &record)> found;
    };

    static ScanOutcome run(BinanceAPI &api, RateLimitGate &gate, const Steps &steps);
};
