#pragma once

#include "client/ApiError.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <type_traits>

// Keeps one scan or refresh quiet after the exchange answered 429 or 418: the exchange
// bans an address that goes on sending, so every request of the run waits at the gate
// until the reply's Retry-After has passed. Also tallies how the run's per-contract
// requests failed, so a run in which every one of them failed in transport or with a
// status is not taken for an empty result. Shared by the run's worker threads.
class RateLimitGate
{
public:
    explicit RateLimitGate(std::stop_token stop, std::chrono::milliseconds fallbackPause = std::chrono::seconds(60));

    // One rate-limit retry per contract: the contract is tried once more after the pause.
    struct ContractBudget
    {
        bool retryLeft = true;
    };

    // Sends `request` (waiting at the gate first). A 429 or 418 closes the gate for the
    // reply's Retry-After (the fallback pause when it has none) with one console line, and
    // the request goes again once after the pause if the contract's budget allows.
    // Per-contract requests count towards the failure tally; the contract list and the
    // all-tickers request pass `counted` = false.
    template <typename Request>
    auto send(Request &&request, ContractBudget &budget, bool counted = true) -> decltype(request())
    {
        for (;;) {
            waitUntilOpen();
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
            } catch (const ApiError &error) {
                if (error.isRateLimited())
                    closeFor(error);
                if (counted)
                    recordFailure(error);
                if (!error.isRateLimited() || !budget.retryLeft)
                    throw;
                budget.retryLeft = false;
            }
        }
    }

    // Counted outcomes of requests that did not go through send().
    void recordSuccess();
    void recordFailure(const ApiError &error);

    // True when at least one per-contract request was sent and each of them failed in
    // transport or with an HTTP status; the last such error is in lastFailure().
    bool everyRequestFailed() const;
    std::optional<ApiError> lastFailure() const;

    bool stopRequested() const { return m_stop.stop_requested(); }
    // Sleeps for `duration`, less when the run is stopped; false when it was.
    bool pause(std::chrono::milliseconds duration);

    // The error thrown instead of a request when the run is stopped while it waits.
    static ApiError stoppedError();

private:
    // Throws stoppedError() when the run is stopped while it waits.
    void waitUntilOpen();
    void closeFor(const ApiError &error);

    std::stop_token m_stop;
    std::chrono::milliseconds m_fallbackPause;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_condition;
    std::chrono::steady_clock::time_point m_openAt{};
    int m_requests = 0;
    int m_hardFailures = 0;
    std::optional<ApiError> m_lastFailure;
};
