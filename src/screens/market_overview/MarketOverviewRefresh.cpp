/*
 * Runs one market overview refresh. It fetches the contract list and all tickers one after the
 * other, counts rising and falling tickers, and then queues the per-contract jobs of both passes
 * into one RequestPool. Each job steps a RetriedRequest, and a failed attempt queues itself again
 * after the retry pause. Replies land in optional slots that run() owns and only reads after
 * pool.run() returns. The slots are gathered in queue order and then stable-sorted. withRetry is
 * the blocking form of the same stepping, used by the public fetch…WithRetry calls.
 */
#include "MarketOverviewRefresh.h"

#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "core/ConsoleLog.h"
#include "core/Decimal.h"
#include "runtime/RequestPool.h"
#include "runtime/ScanRun.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace {

// Error code -1, with the domain written into the message; used for "RetryFailed" and
// "NoKlineData".
ApiError plainError(const char *domain)
{
    return ApiError(domain, -1, std::string("The operation couldn’t be completed. (") + domain + " error -1.)");
}

// The change since the daily open in percent; none when it has no finite value (an open
// price of 0), which could be neither shown nor stored.
std::optional<double> dailyChange(double lastPrice, double openPrice)
{
    // Example: a last price of 105 and an open of 100 give 5 / 100 × 100 = 5. An open of 0 gives
    // an infinity, or NaN when the last price is 0 too, and either is rejected below.
    const double change = (lastPrice - openPrice) / openPrice * 100;
    if (!std::isfinite(change))
        return std::nullopt;
    return change;
}

} // namespace

// One per-contract request and its attempts, so far. Used by one job at a time.
template <typename Result>
struct MarketOverviewRefresh::RetriedRequest
{
    // One call to the API, which throws on failure.
    std::function<Result()> attempt;
    // The kind the request is counted as, once, when it is settled.
    vantorel::DecidingRequest counted = vantorel::DecidingRequest::none;
    // The total number of attempts, not the number of extra ones: 2 means a first try and one
    // retry.
    int retryCount = 2;
    int attemptsMade = 0;
    // One rate-limit retry for the contract's request, whichever attempt met the limit.
    vantorel::ScanRun::ContractBudget budget;
    std::optional<Result> result;
    std::exception_ptr error;

    // Makes the next attempt; true when the request is settled (a reply, or the error that
    // ends it), false when another attempt follows after the pause.
    bool step(vantorel::ScanRun &run)
    {
        // Reached only when retryCount is 0 or less. Otherwise the attempt that reaches retryCount
        // always settles the request, so step is not called again.
        if (attemptsMade >= retryCount) {
            error = std::make_exception_ptr(plainError("RetryFailed"));
            run.countUnusable(counted, plainError("RetryFailed").what());
            return true;
        }
        // Decided before the attempt, so a failing last attempt settles the request instead of
        // asking for another.
        const bool last = ++attemptsMade == retryCount;
        try {
            result = run.send([this] { return attempt(); }, budget);
        } catch (const std::exception &failure) {
            error = std::current_exception();
            // An earlier failure is retried unless the run was stopped or the exchange is gone; in
            // those cases it settles at once as unusable. `error` keeps only the latest failure.
            if (!last && !run.stopRequested() && !run.exchangeGone())
                return false;
            run.countUnusable(counted, failure.what());
            return true;
        }
        // A success after a failed attempt still leaves that failure in `error`, which is why
        // withRetry tests `result` first.
        run.countUsable(counted);
        return true;
    }
};

MarketOverviewRefresh::MarketOverviewRefresh(vantorel::ScanRun &run, Options options)
    : m_run(run)
    , m_options(options)
{
}

MarketOverviewResult MarketOverviewRefresh::run()
{
    BinanceAPI &api = m_run.api();
    // Both list requests are sent with this one budget object.
    vantorel::ScanRun::ContractBudget listBudget;
    // An error from either list request propagates out of run(). The list's order decides which
    // contracts are the 200 high-volume candidates.
    const std::vector<FuturesSymbol> symbols = m_run.send([&] { return api.fetchAllSymbols(); }, listBudget);
    vantorel::logLine("获取到 ", std::to_string(symbols.size()) + " 个交易对");
    const std::vector<Symbol24hrStats> stats =
        m_run.send([&] { return api.fetchAll24hrStats(); }, listBudget, vantorel::DecidingRequest::allTickers);
    vantorel::logLine("获取到 ", std::to_string(stats.size()) + " 个合约的24小时统计数据");
    // A ticker list without a row is no picture of the market: nothing to count or test.
    throwIfFailed();

    MarketOverviewResult result;
    // Flat rows and unparsable rows count as neither rising nor falling, so they are also left out
    // of the total.
    countContracts(stats, result.risingContractsCount, result.fallingContractsCount);
    result.totalContractsCount = result.risingContractsCount + result.fallingContractsCount;

    // Both passes share the slots: the gainers' requests fill those the high-volume pass
    // leaves free. Results are gathered in the order the contracts were queued, not in the
    // order their replies happen to come, so equal keys keep one order from refresh to
    // refresh.
    // Once the exchange is gone the requests still queued are dropped with the running ones.
    vantorel::RequestPool pool(m_options.maxInFlight, m_run.endToken());
    // One slot per candidate, at fixed indices. A slot stays empty when the contract does not
    // qualify.
    std::vector<std::optional<HighVolumeContract>> highVolume(std::min(symbols.size(), kHighVolumeCandidates));
    for (size_t i = 0; i < highVolume.size(); ++i)
        processHighVolumeContract(pool, symbols[i].symbol, stats, highVolume[i]);
    const std::vector<const Symbol24hrStats *> candidates = gainerCandidates(stats);
    std::vector<std::optional<DailyGainerContract>> gainers(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i)
        createDailyGainerWithFunding(pool, *candidates[i], gainers[i]);
    // The queued jobs hold references to `stats`, to the slots and to the ticker rows, all of
    // which live in this frame until after this call.
    pool.run();

    // What came back before the exchange stopped answering is not the market's answer, nor
    // are lists for which most funding rates or most daily candles could not be had: each row
    // of both lists rests on both.
    throwIfFailed();

    for (std::optional<HighVolumeContract> &contract : highVolume) {
        if (contract)
            result.highVolumeContracts.push_back(std::move(*contract));
    }
    // A stable sort, so contracts with equal turnover keep the contract list's order.
    std::stable_sort(result.highVolumeContracts.begin(), result.highVolumeContracts.end(),
                     [](const HighVolumeContract &a, const HighVolumeContract &b) { return a.volume > b.volume; });
    result.topDailyGainers = calculateTopDailyGainers(std::move(gainers));
    return result;
}

void MarketOverviewRefresh::countContracts(const std::vector<Symbol24hrStats> &stats, int64_t &rising,
                                           int64_t &falling)
{
    rising = 0;
    falling = 0;
    for (const Symbol24hrStats &row : stats) {
        const std::optional<double> change = vantorel::parseDecimal(row.priceChangePercent);
        if (!change)
            continue;
        if (*change > 0)
            ++rising;
        else if (*change < 0)
            ++falling;
    }
}

void MarketOverviewRefresh::processHighVolumeContract(vantorel::RequestPool &pool, const std::string &symbol,
                                                      const std::vector<Symbol24hrStats> &stats,
                                                      std::optional<HighVolumeContract> &result)
{
    // A linear search through the tickers for each candidate. A symbol with no ticker row leaves
    // the slot empty and sends no request.
    const auto row = std::find_if(stats.begin(), stats.end(),
                                  [&](const Symbol24hrStats &candidate) { return candidate.symbol == symbol; });
    if (row == stats.end())
        return;
    const std::optional<double> volume = vantorel::parseDecimal(row->quoteVolume);
    // A turnover of exactly 1e9 passes.
    if (!volume || *volume < kVolumeThreshold)
        return;

    const Symbol24hrStats &ticker = *row;
    inPool<FundingRate>(pool, fundingRateRequest(symbol), [this, &pool, &ticker, &result, volume = *volume](
                                                              std::optional<FundingRate> funding) {
        if (!funding)
            return;
        // A rate that does not parse reads as 0. Like an exact 0, it drops the contract before its
        // candle is asked for.
        const double rate = vantorel::parseDecimal(funding->lastFundingRate).value_or(0.0);
        if (rate == 0)
            return;
        const std::optional<double> lastPrice = vantorel::parseDecimal(ticker.lastPrice);
        if (!lastPrice)
            return;
        // The candle is asked for only once the rate has passed.
        inPool<KlineData>(pool, dailyKlineRequest(ticker.symbol),
                          [&ticker, &result, volume, rate, lastPrice = *lastPrice](std::optional<KlineData> candle) {
                              if (!candle)
                                  return;
                              const std::optional<double> openPrice = vantorel::parseDecimal(candle->openPrice);
                              if (!openPrice)
                                  return;
                              const std::optional<double> change = dailyChange(lastPrice, *openPrice);
                              if (!change)
                                  return;
                              // Unlike the gainers, the daily change is not tested for sign here,
                              // so a falling contract can still be listed. An unparsable 24-hour
                              // change is stored as 0.
                              result = HighVolumeContract{
                                  ticker.symbol, volume,
                                  vantorel::parseDecimal(ticker.priceChangePercent).value_or(0.0), *change, rate};
                          });
    });
}

std::vector<const Symbol24hrStats *> MarketOverviewRefresh::gainerCandidates(const std::vector<Symbol24hrStats> &stats)
{
    struct Candidate
    {
        const Symbol24hrStats *row;
        double change;
    };
    std::vector<Candidate> candidates;
    for (const Symbol24hrStats &row : stats) {
        const std::optional<double> change = vantorel::parseDecimal(row.priceChangePercent);
        // Last price, turnover and 24-hour change must all parse, and the change must be above 0.
        // The final ranking is by daily change, not by this 24-hour change.
        if (vantorel::parseDecimal(row.lastPrice) && vantorel::parseDecimal(row.quoteVolume) && change && *change > 0)
            candidates.push_back({&row, *change});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.change > b.change; });
    std::vector<const Symbol24hrStats *> rows;
    rows.reserve(candidates.size());
    for (const Candidate &candidate : candidates)
        rows.push_back(candidate.row);
    return rows;
}

std::vector<DailyGainerContract> MarketOverviewRefresh::calculateTopDailyGainers(
    std::vector<std::optional<DailyGainerContract>> found)
{
    std::vector<DailyGainerContract> gainers;
    for (std::optional<DailyGainerContract> &gainer : found) {
        if (gainer)
            gainers.push_back(std::move(*gainer));
    }
    // A stable sort, so equal daily changes keep candidate order, which is the 24-hour-change
    // order. The list is then cut to kTopGainers.
    std::stable_sort(gainers.begin(), gainers.end(), [](const DailyGainerContract &a, const DailyGainerContract &b) {
        return a.dailyChangePercent > b.dailyChangePercent;
    });
    if (gainers.size() > kTopGainers)
        gainers.erase(gainers.begin() + kTopGainers, gainers.end());
    return gainers;
}

void MarketOverviewRefresh::createDailyGainerWithFunding(vantorel::RequestPool &pool, const Symbol24hrStats &row,
                                                         std::optional<DailyGainerContract> &result)
{
    const std::optional<double> lastPrice = vantorel::parseDecimal(row.lastPrice);
    const std::optional<double> volume = vantorel::parseDecimal(row.quoteVolume);
    // gainerCandidates already parsed both values, so this only returns early for rows it would
    // have skipped.
    if (!lastPrice || !volume)
        return;

    // Both replies, kept until the second one has come; the later job tests them.
    struct Replies
    {
        std::mutex mutex;
        // Whichever reply brings this count to 0 runs `decide` under the mutex. So `decide` sees
        // both replies and runs exactly once.
        int pending = 2;
        std::optional<FundingRate> funding;
        std::optional<KlineData> candle;
    };
    // Shared by both jobs, so the replies stay alive until the later job has finished.
    auto replies = std::make_shared<Replies>();
    // Copied into both jobs; `row` and `result` are references into run()'s frame.
    const auto decide = [&row, &result, lastPrice = *lastPrice, volume = *volume](const Replies &both) {
        if (!both.funding || !both.candle)
            return;
        const double rate = vantorel::parseDecimal(both.funding->lastFundingRate).value_or(0.0);
        if (rate == 0)
            return;
        const std::optional<double> openPrice = vantorel::parseDecimal(both.candle->openPrice);
        if (!openPrice)
            return;
        const std::optional<double> change = dailyChange(lastPrice, *openPrice);
        // Gainers need a daily change above 0, on top of a non-zero funding rate.
        if (!change || *change <= 0)
            return;
        result.emplace(row.symbol, *change, lastPrice, *openPrice, volume, rate);
    };
    // Both requests are queued at once, unlike the high-volume pass, which only asks for the
    // candle after the rate.
    inPool<FundingRate>(pool, fundingRateRequest(row.symbol), [replies, decide](std::optional<FundingRate> funding) {
        const std::lock_guard lock(replies->mutex);
        replies->funding = std::move(funding);
        if (--replies->pending == 0)
            decide(*replies);
    });
    inPool<KlineData>(pool, dailyKlineRequest(row.symbol), [replies, decide](std::optional<KlineData> candle) {
        const std::lock_guard lock(replies->mutex);
        replies->candle = std::move(candle);
        if (--replies->pending == 0)
            decide(*replies);
    });
}

void MarketOverviewRefresh::throwIfFailed() const
{
    // The stop is tested first, so a stopped run throws the stopped error even when a failure is
    // recorded as well.
    if (m_run.stopRequested())
        throw RateLimitGate::stoppedError();
    if (const std::optional<std::string> failure = m_run.failure())
        throw std::runtime_error(*failure);
}

template <typename Result>
void MarketOverviewRefresh::inPool(vantorel::RequestPool &pool, std::shared_ptr<RetriedRequest<Result>> request,
                                   std::function<void(std::optional<Result>)> done, std::chrono::milliseconds delay)
{
    pool.add(
        [this, &pool, request = std::move(request), done = std::move(done)]() mutable {
            // false means another attempt is due. It is queued as a new job after retryPause, so
            // the slot is freed meanwhile.
            if (!request->step(m_run)) {
                // The pause between two attempts waits in the queue, not in a slot.
                inPool<Result>(pool, std::move(request), std::move(done), m_options.retryPause);
                return;
            }
            // `result` is empty when the request settled on an error.
            done(std::move(request->result));
        },
        delay);
}

template <typename Result>
Result MarketOverviewRefresh::withRetry(std::shared_ptr<RetriedRequest<Result>> request)
{
    while (!request->step(m_run)) {
        // pause returning false is treated as a stop.
        if (!m_run.pause(m_options.retryPause))
            throw RateLimitGate::stoppedError();
    }
    if (request->error && !request->result)
        std::rethrow_exception(request->error);
    return std::move(*request->result);
}

std::shared_ptr<MarketOverviewRefresh::RetriedRequest<FundingRate>> MarketOverviewRefresh::fundingRateRequest(
    const std::string &symbol, int retryCount)
{
    auto request = std::make_shared<RetriedRequest<FundingRate>>();
    // `symbol` is captured by value, so the request does not depend on the caller's string.
    request->attempt = [this, symbol] { return m_run.api().fetchFundingRate(symbol); };
    request->counted = vantorel::DecidingRequest::premiumIndexes;
    request->retryCount = retryCount;
    return request;
}

std::shared_ptr<MarketOverviewRefresh::RetriedRequest<KlineData>> MarketOverviewRefresh::dailyKlineRequest(
    const std::string &symbol, int retryCount)
{
    auto request = std::make_shared<RetriedRequest<KlineData>>();
    request->attempt = [this, symbol] {
        std::optional<KlineData> candle = m_run.api().fetchDailyKline(symbol);
        // A reply without a candle becomes a thrown error, so it is counted and retried like any
        // failed attempt.
        if (!candle)
            throw plainError("NoKlineData");
        return std::move(*candle);
    };
    request->counted = vantorel::DecidingRequest::dailyKlines;
    request->retryCount = retryCount;
    return request;
}

FundingRate MarketOverviewRefresh::fetchFundingRateWithRetry(const std::string &symbol, int retryCount)
{
    return withRetry(fundingRateRequest(symbol, retryCount));
}

KlineData MarketOverviewRefresh::fetchDailyKlineWithRetry(const std::string &symbol, int retryCount)
{
    return withRetry(dailyKlineRequest(symbol, retryCount));
}
