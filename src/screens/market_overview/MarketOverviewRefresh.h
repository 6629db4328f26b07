#pragma once

#include "MarketOverviewRecords.h"
#include "client/WireRecords.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {
class ScanRun;
}

// What one refresh of the market overview found.
struct MarketOverviewResult
{
    std::vector<HighVolumeContract> highVolumeContracts; // largest turnover first
    std::vector<DailyGainerContract> topDailyGainers;    // at most six, largest daily change first
    int64_t risingContractsCount = 0;
    int64_t fallingContractsCount = 0;
    int64_t totalContractsCount = 0;
};

// The work of one market overview refresh, free of any event loop: the contract list and
// all tickers, the counts, the high-volume pass over the first 200 contracts and the
// top-gainers pass. Each pass runs its per-contract requests concurrently, at most
// `maxInFlight` at a time (the connection pool's per-host limit). Runs on a worker thread
// and starts its own request threads; shares nothing but the inputs it reads.
class MarketOverviewRefresh
{
public:
    static constexpr double kVolumeThreshold = 1e9;
    static constexpr size_t kHighVolumeCandidates = 200;
    static constexpr size_t kTopGainers = 6;

    struct Options
    {
        std::chrono::milliseconds retryPause{100};
        int maxInFlight = 16;
    };

    MarketOverviewRefresh(vantorel::ScanRun &run, Options options);

    // Throws the error of the contract-list or ticker request, and the last error when every
    // per-contract request failed (nothing to show then).
    MarketOverviewResult run();

    // Rows whose 24-hour change is above 0, respectively below 0; unparsable rows are neither.
    static void countContracts(const std::vector<Symbol24hrStats> &stats, int64_t &rising, int64_t &falling);

    std::optional<HighVolumeContract> processHighVolumeContract(const std::string &symbol,
                                                                const std::vector<Symbol24hrStats> &stats);
    std::vector<DailyGainerContract> calculateTopDailyGainers(const std::vector<Symbol24hrStats> &stats);
    std::optional<DailyGainerContract> createDailyGainerWithFunding(const Symbol24hrStats &row);

    // Up to `retryCount` attempts, `retryPause` apart; the last attempt's error is thrown.
    // A reply without a candle is a failed attempt with the "NoKlineData" error; no attempt
    // at all throws "RetryFailed".
    FundingRate fetchFundingRateWithRetry(const std::string &symbol, int retryCount = 2);
    KlineData fetchDailyKlineWithRetry(const std::string &symbol, int retryCount = 2);

private:
    template <typename Result, typename Attempt>
    Result withRetry(int retryCount, Attempt &&attempt);

    vantorel::ScanRun &m_run;
    Options m_options;
};
