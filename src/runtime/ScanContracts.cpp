/*
 * Fetches the contract list through the gate and turns any exception into a stopped or failed scan
 * outcome.
 */
#include "ScanContracts.h"

#include "RateLimitGate.h"
#include "client/BinanceAPI.h"

std::optional<ScanOutcome> fetchScanContracts(BinanceAPI &api, RateLimitGate &gate,
                                              std::vector<FuturesSymbol> &contracts)
{
    try {
        RateLimitGate::ContractBudget budget;
        contracts = gate.send([&] { return api.fetchAllSymbols(); }, budget, false);
        return std::nullopt;
    } catch (const std::exception &error) {
        // A throw seen while the gate is stopped ends the scan as stopped, not failed.
        if (gate.stopRequested())
            return ScanOutcome::stoppedScan();
        return ScanOutcome::failedScan(error.what());
    }
}
