#pragma once

#include "FundingRateData.h"
#include "runtime/ContractWalk.h"

#include <optional>
#include <string>

// The funding-rate scan's work, free of any event loop: walks every trading perpetual
// contract one after another (USDC-quoted ones too) and reports through `steps`. Runs on a
// worker thread.
class FundingRateScan
{
public:
    static constexpr double kMinimumTurnover = 50'000'000.0;
    static constexpr double kPercentThreshold = -0.1;

    using Steps = vantorel::ScanSteps<FundingRateData>;

    static ScanOutcome run(vantorel::ScanRun &run, const Steps &steps);

    // The contract's record when its turnover and funding rate pass; none otherwise.
    static std::optional<FundingRateData> inspect(vantorel::ScanRun &run, const std::string &symbol,
                                                  vantorel::ScanRun::ContractBudget &budget);
};
