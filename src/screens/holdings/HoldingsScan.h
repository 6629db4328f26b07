#pragma once

#include "HoldingsRecords.h"
#include "runtime/ContractWalk.h"

#include <optional>
#include <string>

// The holdings scan's work, free of any event loop: walks the trading perpetual contracts
// without "USDC" one after another (turnover, position ratio, funding, account ratio) and
// reports through `steps`. Runs on a worker thread.
class HoldingsScan
{
public:
    static constexpr double kMinimumTurnover = 10'000'000.0;
    static constexpr double kRatioLimit = 1.0;

    using Steps = vantorel::ScanSteps<SymbolData>;

    static ScanOutcome run(vantorel::ScanRun &run, const Steps &steps);

    // The contract's row when its turnover and position ratio pass; none otherwise.
    static std::optional<SymbolData> inspect(vantorel::ScanRun &run, const std::string &symbol,
                                             vantorel::ScanRun::ContractBudget &budget);
};
