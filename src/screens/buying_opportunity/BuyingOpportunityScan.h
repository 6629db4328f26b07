#pragma once

#include "BuyingOpportunityItemInline.h"
#include "analysis/ScanIndicators.h"
#include "runtime/RateLimitGate.h"
#include "runtime/ScanOutcome.h"
#include "runtime/SnapshotTime.h"

#include <functional>
#include <optional>
#include <string>

class BinanceAPI;

// The buying-opportunity scan's work, free of any event loop: walks the trading perpetual
// contracts (symbols containing "USDC" left out) one after another and keeps those with at
// least 20 million USDT of turnover, a 4-hour StochRSI below 5 and a 4-hour MACD above 0.
// Reports through `steps`, which the model runs on the main thread; a step answering false
// (the model is gone) ends the scan before the next contract. Runs on a worker thread.
class BuyingOpportunityScan
{
public:
    static constexpr double kMinimumTurnover = 20'000'000.0;
    static constexpr int kCandles = 100;

    struct Steps
    {
        std::function<bool(int totalCount)> counted;
        std::function<bool(int scannedCount, const std::string &symbol)> progress;
        std::function<bool(const BuyingOpportunityItemInline &record)> found;
    };

    static ScanOutcome run(BinanceAPI &api, RateLimitGate &gate, const vantorel::WallClock &clock,
                           const Steps &steps);

    // How the per-contract requests of one scan went; a scan in which every one of them
    // failed has found nothing and says so instead of reporting no opportunities.
    struct RequestTally
    {
        int sent = 0;
        int failed = 0;
        std::string lastError;
        void succeeded() { ++sent; }
        void failedWith(const std::string &description)
        {
            ++sent;
            ++failed;
            lastError = description;
        }
        bool everyRequestFailed() const { return sent > 0 && failed == sent; }
    };

    // The contract's StochRSI (0..100) and MACD from its last 100 four-hour candles, or
    // (100, -1) when they cannot be computed; a failed request writes one console line.
    // Only a stop of the run is thrown.
    static vantorel::scan::ScanIndicators calculateTechnicalIndicators(BinanceAPI &api, const std::string &symbol, RateLimitGate &gate,
                                                                       RateLimitGate::ContractBudget &budget,
                                                                       RequestTally &tally);
};
