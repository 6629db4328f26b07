#pragma once

#include "HoldingsRecords.h"
#include "runtime/ScanOutcome.h"

#include <functional>
#include <string>

class BinanceAPI;
class RateLimitGate;

// The holdings scan's work, free of any event loop: walks the trading perpetual contracts
// without "USDC" one after another (turnover, position ratio, funding, account ratio) and
// reports through `steps`, which the model runs on the main thread. A step answering
// false (the model is going away) ends the scan at once. Runs on a worker thread.
class HoldingsScan
{
public:
    static constexpr double kMinimumTurnover = 10'000'000.0;
    static constexpr double kRatioLimit = 1.0;

    struct Steps
    {
        std::function<bool(int totalCount)> counted;
        std::function<bool(int scannedCount, const std::string &symbol)> progress;
        std::function<bool(const SymbolData &row)> found;
    };

    static ScanOutcome run(BinanceAPI &api, RateLimitGate &gate, const Steps &steps);
};
