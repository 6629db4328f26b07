#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

class ApiError;

// Keeps the whole program quiet towards one exchange after it answered 429 or 418: the
// exchange limits (and then bans) an address, not a scan, so every request of every model
// to that exchange waits here until the reply's Retry-After has passed. One console line
// per pause. Shared by all worker threads.
class RateLimitGate
{
public:
    // The longest pause one reply can impose: the exchange's longest documented ban.
    static constexpr std::chrono::seconds kLongestPause{3 * 24 * 60 * 60};

    RateLimitGate() = default;

    // The gate of the exchange at `baseURL`, one for the whole program.
    static std::shared_ptr<RateLimitGate> forExchange(const std::string &baseURL);

    // Returns once the gate is open. Throws stoppedError() when `stop` is requested first.
    void waitUntilOpen(std::stop_token stop);
    // Whether a request may go now.
    bool isOpen() const;

    // Closes the gate after a 429 or 418 reply for its Retry-After (capped at
    // kLongestPause), or for `fallbackPause` when it carried none.
    void closeFor(const ApiError &error, std::chrono::milliseconds fallbackPause);

    // The error thrown instead of a request when the caller is stopped while it waits.
    static ApiError stoppedError();

    RateLimitGate(const RateLimitGate &) = delete;
    RateLimitGate &operator=(const RateLimitGate &) = delete;

private:
    mutable std::mutex m_mutex;
    std::condition_variable_any m_condition;
    std::chrono::steady_clock::time_point m_openAt{};
};
