#pragma once

#include "RateLimitGate.h"
#include "ScanOutcome.h"
#include "client/UrlSession.h"

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <type_traits>
#include <vector>

class ApiError;
class BinanceAPI;
struct FuturesSymbol;

namespace vantorel {

// One run of a scan, refresh or analysis: every request goes through the exchange's
// program-wide rate-limit gate, ends when the run is stopped (also while it waits at the
// gate), and its per-contract requests are tallied so that a run in which every one of them
// failed is not taken for an empty result. Shared by the run's worker threads.
class ScanRun
{
public:
    ScanRun(BinanceAPI &api, std::stop_token stop, std::chrono::milliseconds fallbackPause = std::chrono::seconds(60));

    BinanceAPI &api() const { return m_api; }
    std::stop_token stopToken() const { return m_stop; }
    bool stopRequested() const { return m_stop.stop_requested(); }

    // One rate-limit retry per contract: the contract is tried once more after the pause.
    struct ContractBudget
    {
        bool retryLeft = true;
    };

    // Sends `request` once the gate is open. A 429 or 418 closes the gate for every model
    // (one console line) and the request goes again once after the pause if the contract's
    // budget allows. Per-contract requests count towards the tally; the contract list and the
    // all-tickers request pass `counted` = false.
    template <typename Request>
    auto send(Request &&request, ContractBudget &budget, bool counted = true) -> decltype(request())
    {
        for (;;) {
            m_gate->waitUntilOpen(m_stop);
            // Whatever thread sends it, a stop of the run ends the transfer at once.
            const RequestStopScope transfers(m_stop);
            try {
                if constexpr (std::is_void_v<decltype(request())>) {
                    request();
                    if (counted)
                        recordSuccess();
                    return;
                } else {
                    auto result = request();
                    if (counted)
                        recordSuccess();
                    return result;
                }
            } catch (const std::exception &error) {
                const bool retry = handleFailure(error, budget, counted);
                if (!retry)
                    throw;
            }
        }
    }

    // A request that only enriches a match: none when it fails, so the caller keeps its
    // placeholder; a stop of the run still ends the scan.
    template <typename Request>
    auto trySend(Request &&request, ContractBudget &budget) -> std::optional<decltype(request())>
    {
        try {
            return send(std::forward<Request>(request), budget);
        } catch (const std::exception &) {
            if (stopRequested())
                throw;
            return std::nullopt;
        }
    }

    // One request of an analysis, uncounted and not tried again after a 429: the analysis
    // fails with it rather than keep its screen waiting out the pause (the gate still holds
    // every other request back).
    template <typename Request>
    auto sendOnce(Request &&request) -> decltype(request())
    {
        ContractBudget noRetry{false};
        return send(std::forward<Request>(request), noRetry, false);
    }

    // True when at least one per-contract request was sent and none of them gave a usable
    // reply (transport, status or decoding failure); lastFailure() has the last one's text.
    bool everyRequestFailed() const;
    std::string lastFailure() const;

    // Sleeps for `duration`, less when the run is stopped; false when it was.
    bool pause(std::chrono::milliseconds duration) const;

    // Fetches the contract list a scan walks (not counted). Gives the outcome the scan ends
    // with when the list cannot be had; none when `contracts` holds it.
    std::optional<ScanOutcome> fetchScanContracts(std::vector<FuturesSymbol> &contracts);

    // The error's description with the decoder's detail, for a console line.
    static std::string describe(const std::exception &error);

private:
    void recordSuccess();
    void recordFailure(const std::exception &error);
    // Records a failed attempt; true when the request should go again after the pause.
    bool handleFailure(const std::exception &error, ContractBudget &budget, bool counted);

    BinanceAPI &m_api;
    std::stop_token m_stop;
    std::chrono::milliseconds m_fallbackPause;
    std::shared_ptr<RateLimitGate> m_gate;
    mutable std::mutex m_mutex;
    int m_requests = 0;
    int m_failures = 0;
    std::string m_lastFailure;
};

} // namespace vantorel
