#pragma once

#include "RateLimitGate.h"
#include "ScanOutcome.h"
#include "client/ApiError.h"
#include "client/UrlSession.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <type_traits>
#include <vector>

class BinanceAPI;
struct FuturesSymbol;

namespace vantorel {

// One run of a scan, refresh or analysis: every request goes through the exchange's
// program-wide rate-limit gate, ends when the run is stopped (also while it waits at the
// gate), and its per-contract requests are tallied so that a run in which every one of them
// failed is not taken for an empty result. The run also tells when the exchange stops
// answering (no HTTP reply at all: refused, reset, timed out, no such host, a failed secure
// connection): any reply, an error status or an undecodable body included, shows it is still
// there, and once kUnansweredToGiveUp requests in a row got none the run takes it for gone,
// ends its other requests at once and sends no more. Shared by the run's worker threads.
class ScanRun
{
public:
    ScanRun(BinanceAPI &api, std::stop_token stop, std::chrono::milliseconds fallbackPause = std::chrono::seconds(60));

    BinanceAPI &api() const { return m_api; }
    // Requested when the run is stopped: its owner is going away and it publishes nothing.
    std::stop_token stopToken() const { return m_stop; }
    bool stopRequested() const { return m_stop.stop_requested(); }
    // Requested when the run is stopped or has taken the exchange for gone: what ends its
    // requests, its waits and its queues of requests still to send.
    std::stop_token endToken() const { return m_end.get_token(); }

    // One dropped connection is a hiccup the run rides out; two requests in a row without a
    // reply are the exchange gone. A refused port is told within two quick refusals, a silent
    // exchange within two request timeouts, and nothing is sent to find out while it answers.
    static constexpr int kUnansweredToGiveUp = 2;

    // One rate-limit retry per contract: the contract is tried once more after the pause.
    struct ContractBudget
    {
        bool retryLeft = true;
    };

    // Sends `request` once the gate is open. A 429 or 418 closes the gate for every model
    // (one console line) and the request goes again once after the pause if the contract's
    // budget allows. Per-contract requests count towards the tally; the contract list and the
    // all-tickers request pass `counted` = false. Once the exchange is gone, the request is
    // not sent, or ends, and throws the error that told the run so.
    template <typename Request>
    auto send(Request &&request, ContractBudget &budget, bool counted = true) -> decltype(request())
    {
        for (;;) {
            throwIfGone();
            try {
                m_gate->waitUntilOpen(endToken());
                // Whatever thread sends it, the end of the run ends the transfer at once.
                const RequestStopScope transfers(endToken());
                if constexpr (std::is_void_v<decltype(request())>) {
                    request();
                    recordReply(counted);
                    return;
                } else {
                    auto result = request();
                    recordReply(counted);
                    return result;
                }
            } catch (const std::exception &error) {
                if (!handleFailure(error, budget, counted)) {
                    throwIfGone();
                    throw;
                }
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

    // True once kUnansweredToGiveUp requests in a row got no reply: the run is over.
    bool exchangeGone() const { return m_gone.load(); }
    // The text of the last request that got no reply, while none has come since (always
    // once the exchange is gone): a run that ends so did not reach the exchange to the end.
    std::optional<std::string> exchangeLoss() const;

    // Sleeps for `duration`, less when the run is stopped; false when it was.
    bool pause(std::chrono::milliseconds duration) const;

    // Fetches the contract list a scan walks (not counted). Gives the outcome the scan ends
    // with when the list cannot be had; none when `contracts` holds it.
    std::optional<ScanOutcome> fetchScanContracts(std::vector<FuturesSymbol> &contracts);

    // The error's description with the decoder's detail, for a console line.
    static std::string describe(const std::exception &error);

private:
    // A stop of the run ends it too.
    struct EndWithStop
    {
        std::stop_source end;
        void operator()() noexcept { end.request_stop(); }
    };

    // A reply came (of a counted request: a usable one).
    void recordReply(bool counted);
    void recordFailure(const std::exception &error);
    void recordNoReply(const ApiError &error);
    // Records a failed attempt; true when the request should go again after the pause.
    bool handleFailure(const std::exception &error, ContractBudget &budget, bool counted);
    // Throws the loss once the exchange is gone, unless the run was stopped.
    void throwIfGone() const;

    BinanceAPI &m_api;
    std::stop_token m_stop;
    std::stop_source m_end;
    std::stop_callback<EndWithStop> m_endWithStop;
    std::chrono::milliseconds m_fallbackPause;
    std::shared_ptr<RateLimitGate> m_gate;
    mutable std::mutex m_mutex;
    int m_requests = 0;
    int m_failures = 0;
    std::string m_lastFailure;
    int m_unansweredInRow = 0;
    std::optional<ApiError> m_loss;
    std::atomic<bool> m_gone{false};
};

} // namespace vantorel
