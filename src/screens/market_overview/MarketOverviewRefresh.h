#pragma once

#include "MarketOverviewRecords.h"
#include "client/WireRecords.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {
class RequestPool;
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
// top-gainers pass. Every per-contract request of both passes is its own job in one pool
// of `maxInFlight` slots (the connection pool's per-host limit), so no slot idles while a
// contract's next request or retry is due. Runs on a worker thread and starts its own
// request threads; shares nothing but the inputs it reads.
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

    // Throws the error of the contract-list or ticker request, the no-data error for a ticker
    // list without a row, the loss when a request went out twice without a reply, and the
    // last error of the funding rates or of the daily candles when most of either kind could
    // not be had (their lists would show only what happened to answer).
    MarketOverviewResult run();

    // Rows whose 24-hour change is above 0, respectively below 0; unparsable rows are neither.
    static void countContracts(const std::vector<Symbol24hrStats> &stats, int64_t &rising, int64_t &falling);

    // Queues one high-volume candidate's requests in `pool`: its funding rate, then, when the
    // rate passes, its daily candle. `result` is set once the pool has run, if it qualifies.
    void processHighVolumeContract(vantorel::RequestPool &pool, const std::string &symbol,
                                   const std::vector<Symbol24hrStats> &stats,
                                   std::optional<HighVolumeContract> &result);
    // Queues one gainer candidate's funding-rate and daily-candle requests together; both are
    // made before either result is tested. `result` is set once the pool has run, if it
    // qualifies.
    void createDailyGainerWithFunding(vantorel::RequestPool &pool, const Symbol24hrStats &row,
                                      std::optional<DailyGainerContract> &result);
    // The rising tickers with a price and turnover, largest 24-hour change first.
    static std::vector<const Symbol24hrStats *> gainerCandidates(const std::vector<Symbol24hrStats> &stats);
    // The qualified candidates (in candidate order), largest daily change first, at most six.
    static std::vector<DailyGainerContract> calculateTopDailyGainers(
        std::vector<std::optional<DailyGainerContract>> found);

    // Up to `retryCount` attempts, `retryPause` apart; the last attempt's error is thrown.
    // A reply without a candle is a failed attempt with the "NoKlineData" error; no attempt
    // at all throws "RetryFailed".
    FundingRate fetchFundingRateWithRetry(const std::string &symbol, int retryCount = 2);
    KlineData fetchDailyKlineWithRetry(const std::string &symbol, int retryCount = 2);

private:
    template <typename Result>
    struct RetriedRequest;

    // Throws when the run was stopped, or failed by the rules of ScanRun::failure().
    void throwIfFailed() const;

    template <typename Result>
    Result withRetry(std::shared_ptr<RetriedRequest<Result>> request);
    // Runs the request's next attempt as a pool job (after `delay`); `done` gets the reply,
    // or none once every attempt failed.
    template <typename Result>
    void inPool(vantorel::RequestPool &pool, std::shared_ptr<RetriedRequest<Result>> request,
                std::function<void(std::optional<Result>)> done,
                std::chrono::milliseconds delay = std::chrono::milliseconds::zero());

    std::shared_ptr<RetriedRequest<FundingRate>> fundingRateRequest(const std::string &symbol, int retryCount = 2);
    std::shared_ptr<RetriedRequest<KlineData>> dailyKlineRequest(const std::string &symbol, int retryCount = 2);

    vantorel::ScanRun &m_run;
    Options m_options;
};
