/*
 * Models the exchange's request limits for the local exchange. requestWeight prices a request from
 * its path and query. admit either charges that weight to a budget aligned to whole minutes or
 * counts the request in its path's own five-minute window, then answers 200, 429 or 418. State
 * carries from call to call: the current minute's used weight, each path's window count, the open
 * 429 windows with their strikes, and the ban end with the number of bans so far. A time in a
 * different minute, earlier or later, resets the used weight.
 */
#include "LocalExchangeRateLimiter.h"

#include <algorithm>

namespace {

constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kFiveMinutesMs = 5 * kMinuteMs;

int64_t windowStart(int64_t t, int64_t length)
{
    // Floors to the window start, negative times included: t = -1 with a one-minute window gives
    // -60000, where plain division would give 0.
    return t >= 0 ? t / length * length : -((-t + length - 1) / length) * length;
}

int secondsUntil(int64_t from, int64_t to)
{
    // Rounds the wait up to whole seconds and never reports less than 1: 1500 ms gives 2, and 0 or
    // a negative span gives 1.
    return static_cast<int>(std::max<int64_t>(1, (to - from + 999) / 1000));
}

} // namespace

LocalExchangeRateLimiter::LocalExchangeRateLimiter(Limits limits) : m_limits(limits) {}

bool LocalExchangeRateLimiter::isCountedPerFiveMinutes(const std::string &path)
{
    // rfind at position 0 is a prefix test, so any path under /futures/data/ matches.
    return path.rfind("/futures/data/", 0) == 0 || path == "/fapi/v1/fundingRate";
}

int LocalExchangeRateLimiter::requestWeight(const std::string &path, const std::map<std::string, std::string> &query)
{
    if (isCountedPerFiveMinutes(path))
        return 0;
    const bool hasSymbol = query.count("symbol") > 0;
    if (path == "/fapi/v1/ticker/24hr")
        return hasSymbol ? 1 : 40;
    if (path == "/fapi/v1/premiumIndex")
        return hasSymbol ? 1 : 10;
    if (path == "/fapi/v1/klines") {
        // Used when limit is absent or std::stoi throws.
        int limit = 500;
        if (const auto it = query.find("limit"); it != query.end()) {
            try {
                limit = std::stoi(it->second);
            } catch (...) {
                limit = 500;
            }
        }
        // Tiers: below 100 gives 1, 100 to 499 gives 2, 500 to 1000 gives 5, and above 1000 gives
        // 10.
        if (limit < 100)
            return 1;
        if (limit < 500)
            return 2;
        if (limit <= 1000)
            return 5;
        return 10;
    }
    return 1;
}

LocalExchangeRateLimiter::Decision LocalExchangeRateLimiter::admit(const std::string &path, int weight, int64_t nowMs,
                                                                   bool enforce)
{
    Decision decision;
    const int64_t minute = windowStart(nowMs, kMinuteMs);
    if (minute != m_minuteStart) {
        m_minuteStart = minute;
        m_usedWeight = 0;
    }
    // Weight is charged before any refusal check, so refused and unenforced requests still count,
    // and usedWeight includes this request.
    m_usedWeight += weight;
    decision.usedWeight = m_usedWeight;
    if (!enforce)
        return decision;

    // While banned, every request gets 418 and no strikes are counted.
    if (nowMs < m_bannedUntil) {
        decision.status = 418;
        decision.retryAfterSeconds = secondsUntil(nowMs, m_bannedUntil);
        return decision;
    }
    // Each five-minute path is limited on its own; everything else shares the weight budget.
    const bool perPath = isCountedPerFiveMinutes(path);
    // operator[] creates an entry whose until is INT64_MIN on first use, so a new key starts
    // unlimited.
    Limited &limited = m_limited[perPath ? path : std::string()];
    if (nowMs < limited.until) {
        // Still asking inside the window a 429 named: tolerated a few times, then banned.
        if (++limited.strikes > m_limits.requestsToleratedWhileLimited) {
            // The shift doubles the ban for each earlier ban and is capped at 10. With 120 s, the
            // first ban lasts 120 s, the second 240 s, and no ban lasts longer than 120 s × 1024.
            // With a tolerance of 3, the fourth request inside the window triggers the ban.
            const int64_t ban = (static_cast<int64_t>(m_limits.banSeconds) * 1000) << std::min(m_bans, 10);
            ++m_bans;
            m_bannedUntil = nowMs + ban;
            // All 429 windows and their strikes are dropped, so after the ban every key starts
            // fresh.
            m_limited.clear();
            decision.status = 418;
            decision.retryAfterSeconds = secondsUntil(nowMs, m_bannedUntil);
            return decision;
        }
        decision.status = 429;
        decision.retryAfterSeconds = secondsUntil(nowMs, limited.until);
        return decision;
    }

    int64_t limitedUntil = INT64_MIN;
    if (perPath) {
        // Once this path is limited, later requests in the same window take the branch above and
        // leave this count unchanged.
        auto &[start, count] = m_dataCounts[path];
        const int64_t window = windowStart(nowMs, kFiveMinutesMs);
        if (start != window) {
            start = window;
            count = 0;
        }
        // With the default limit, the 1001st request of a window is refused until that window
        // ends.
        if (++count > m_limits.dataRequestsPerFiveMinutes)
            limitedUntil = window + kFiveMinutesMs;
    } else if (m_usedWeight > m_limits.weightPerMinute) {
        // Example: the weight crosses the limit at nowMs 90000, so minute is 60000, the limit
        // lasts until 120000, and Retry-After is 30.
        limitedUntil = minute + kMinuteMs;
    }
    if (limitedUntil != INT64_MIN) {
        limited.until = limitedUntil;
        // A new 429 window restarts its strike count.
        limited.strikes = 0;
        decision.status = 429;
        decision.retryAfterSeconds = secondsUntil(nowMs, limitedUntil);
    }
    return decision;
}
