#pragma once

#include "ScanOutcome.h"

#include <optional>
#include <vector>

class BinanceAPI;
class RateLimitGate;
struct FuturesSymbol;

// Fetches the contract list a scan walks, through the run's rate-limit gate and outside the
// count of per-contract requests. Gives the outcome the scan ends with when the list cannot
// be had (failed, or stopped while the application goes away); none when `contracts` holds it.
// Runs on the scan's worker thread.
std::optional<ScanOutcome> fetchScanContracts(BinanceAPI &api, RateLimitGate &gate,
                                              std::vector<FuturesSymbol> &contracts);
