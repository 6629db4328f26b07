#pragma once

#include "BuyingOpportunityItemInline.h"
#include "analysis/ScanIndicators.h"
#include "runtime/ContractWalk.h"
#include "runtime/SnapshotTime.h"

#include <optional>
#include <string>

// The buying-opportunity scan's work, free of any event loop: walks the trading perpetual
// contracts (symbols containing "USDC" left out) one after another and keeps those with at
// least 20 million USDT of turnover, a 4-hour StochRSI below 5 and a 4-hour MACD above 0.
// Reports through `steps`. Runs on a worker thread.
class BuyingOpportunityScan
{
public:
    static constexpr double kMinimumTurnover = 20'000'000.0;
    static constexpr int kCandles = 100;

    using Steps = vantorel::ScanSteps<BuyingOpportunityItemInline>;

    static ScanOutcome run(vantorel::ScanRun &run, const vantorel::WallClock &clock, const Steps &steps);

    // The contract's record when its turnover and indicators pass; none otherwise.
    static std::optional<BuyingOpportunityItemInline> inspect(vantorel::ScanRun &run, const std::string &symbol,
                                                              vantorel::ScanRun::ContractBudget &budget,
                                                              const vantorel::WallClock &clock);

    // The contract's StochRSI (0..100) and MACD from its last 100 four-hour candles, or
    // (100, -1) when they cannot be computed; a failed request writes one console line.
    // Only a stop of the run is thrown.
    static vantorel::scan::ScanIndicators calculateTechnicalIndicators(vantorel::ScanRun &run, const std::string &symbol,
                                                                       vantorel::ScanRun::ContractBudget &budget);
};
