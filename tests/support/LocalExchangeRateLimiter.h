#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The exchange's request limits: a weight budget per minute (window aligned to whole
// minutes of the exchange's clock), a request count per five minutes for each
// /futures/data path and the funding-rate history, 429 with Retry-After once a budget is
// spent and 418 (a ban) for clients that keep asking while limited. Not thread-safe: the
// exchange calls it under its lock.
class LocalExchangeRateLimiter
{
public:
    struct Limits
    {
        int weightPerMinute = 2400;
        int dataRequestsPerFiveMinutes = 1000;
        int requestsToleratedWhileLimited = 3; // more requests inside a 429 window earn a ban
        int banSeconds = 120;                  // doubles with every further ban
    };

    struct Decision
    {
        int status = 200; // 200, or 429 / 418 when the request is refused
        std::optional<int> retryAfterSeconds;
        int usedWeight = 0; // X-MBX-USED-WEIGHT-1M after this request
    };

    explicit LocalExchangeRateLimiter(Limits limits);

    // Counts one request at `nowMs` and says whether it may be answered. With `enforce`
    // false the weight is still counted and reported but nothing is refused.
    Decision admit(const std::string &path, int weight, int64_t nowMs, bool enforce);

    // The request weight the exchange documents: 40 for all tickers, klines by limit,
    // 0 for the paths counted per five minutes, 1 otherwise.
    static int requestWeight(const std::string &path, const std::map<std::string, std::string> &query);
    // Paths limited by their own count per five minutes instead of the weight budget.
    static bool isCountedPerFiveMinutes(const std::string &path);

private:
    Limits m_limits;
    int64_t m_minuteStart = INT64_MIN;
    int m_usedWeight = 0;
    std::map<std::string, std::pair<int64_t, int>> m_dataCounts; // path -> (window start, count)
    struct Limited
    {
        int64_t until = INT64_MIN; // end of the window a 429 named
        int strikes = 0;           // requests since, inside that window
    };
    std::map<std::string, Limited> m_limited; // "" for the weight budget, else the path
    int64_t m_bannedUntil = INT64_MIN;
    int m_bans = 0;
};
