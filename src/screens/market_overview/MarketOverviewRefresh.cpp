#include "MarketOverviewRefresh.h"

#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "core/ConsoleLog.h"
#include "core/Decimal.h"
#include "runtime/ScanRun.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

ApiError plainError(const char *domain)
{
    return ApiError(domain, -1, std::string("The operation couldn’t be completed. (") + domain + " error -1.)");
}

// Runs job(0) … job(count - 1) on at most `maxInFlight` threads at once, in index order
// of their start; returns when every job has returned.
void forEachConcurrently(size_t count, int maxInFlight, const std::function<void(size_t)> &job)
{
    const size_t threadCount = std::min(count, static_cast<size_t>(std::max(1, maxInFlight)));
    std::atomic<size_t> next{0};
    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    for (size_t t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++)
                job(i);
        });
    }
}

// The change since the daily open in percent; none when it has no finite value (an open
// price of 0), which could be neither shown nor stored.
std::optional<double> dailyChange(double lastPrice, double openPrice)
{
    const double change = (lastPrice - openPrice) / openPrice * 100;
    if (!std::isfinite(change))
        return std::nullopt;
    return change;
}

} // namespace

MarketOverviewRefresh::MarketOverviewRefresh(vantorel::ScanRun &run, Options options)
    : m_run(run)
    , m_options(options)
{
}

MarketOverviewResult MarketOverviewRefresh::run()
{
    BinanceAPI &api = m_run.api();
    vantorel::ScanRun::ContractBudget listBudget;
    const std::vector<FuturesSymbol> symbols = m_run.send([&] { return api.fetchAllSymbols(); }, listBudget, false);
    vantorel::logLine("获取到 ", std::to_string(symbols.size()) + " 个交易对");
    const std::vector<Symbol24hrStats> stats = m_run.send([&] { return api.fetchAll24hrStats(); }, listBudget, false);
    vantorel::logLine("获取到 ", std::to_string(stats.size()) + " 个合约的24小时统计数据");

    MarketOverviewResult result;
    countContracts(stats, result.risingContractsCount, result.fallingContractsCount);
    result.totalContractsCount = result.risingContractsCount + result.fallingContractsCount;

    // Results are gathered in the order the children were started, not in the order they
    // happen to finish, so equal keys keep one order from refresh to refresh.
    std::vector<std::optional<HighVolumeContract>> found(std::min(symbols.size(), kHighVolumeCandidates));
    forEachConcurrently(found.size(), m_options.maxInFlight,
                        [&](size_t i) { found[i] = processHighVolumeContract(symbols[i].symbol, stats); });
    for (std::optional<HighVolumeContract> &contract : found) {
        if (contract)
            result.highVolumeContracts.push_back(std::move(*contract));
    }
    std::stable_sort(result.highVolumeContracts.begin(), result.highVolumeContracts.end(),
                     [](const HighVolumeContract &a, const HighVolumeContract &b) { return a.volume > b.volume; });

    result.topDailyGainers = calculateTopDailyGainers(stats);

    if (m_run.stopRequested())
        throw RateLimitGate::stoppedError();
    if (m_run.everyRequestFailed())
        throw std::runtime_error(m_run.lastFailure());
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

std::optional<HighVolumeContract> MarketOverviewRefresh::processHighVolumeContract(
    const std::string &symbol, const std::vector<Symbol24hrStats> &stats)
{
    const auto row = std::find_if(stats.begin(), stats.end(),
                                  [&](const Symbol24hrStats &candidate) { return candidate.symbol == symbol; });
    if (row == stats.end())
        return std::nullopt;
    const std::optional<double> volume = vantorel::parseDecimal(row->quoteVolume);
    if (!volume || *volume < kVolumeThreshold)
        return std::nullopt;

    FundingRate funding;
    try {
        funding = fetchFundingRateWithRetry(symbol);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    const double rate = vantorel::parseDecimal(funding.lastFundingRate).value_or(0.0);
    if (rate == 0)
        return std::nullopt;
    const std::optional<double> lastPrice = vantorel::parseDecimal(row->lastPrice);
    if (!lastPrice)
        return std::nullopt;

    KlineData candle;
    try {
        candle = fetchDailyKlineWithRetry(symbol);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    const std::optional<double> openPrice = vantorel::parseDecimal(candle.openPrice);
    if (!openPrice)
        return std::nullopt;
    const std::optional<double> change = dailyChange(*lastPrice, *openPrice);
    if (!change)
        return std::nullopt;

    return HighVolumeContract{symbol, *volume, vantorel::parseDecimal(row->priceChangePercent).value_or(0.0), *change,
                              rate};
}

std::vector<DailyGainerContract> MarketOverviewRefresh::calculateTopDailyGainers(
    const std::vector<Symbol24hrStats> &stats)
{
    struct Candidate
    {
        const Symbol24hrStats *row;
        double change;
    };
    std::vector<Candidate> candidates;
    for (const Symbol24hrStats &row : stats) {
        const std::optional<double> change = vantorel::parseDecimal(row.priceChangePercent);
        if (vantorel::parseDecimal(row.lastPrice) && vantorel::parseDecimal(row.quoteVolume) && change && *change > 0)
            candidates.push_back({&row, *change});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.change > b.change; });

    std::vector<std::optional<DailyGainerContract>> found(candidates.size());
    forEachConcurrently(candidates.size(), m_options.maxInFlight,
                        [&](size_t i) { found[i] = createDailyGainerWithFunding(*candidates[i].row); });
    std::vector<DailyGainerContract> gainers;
    for (std::optional<DailyGainerContract> &gainer : found) {
        if (gainer)
            gainers.push_back(std::move(*gainer));
    }
    std::stable_sort(gainers.begin(), gainers.end(), [](const DailyGainerContract &a, const DailyGainerContract &b) {
        return a.dailyChangePercent > b.dailyChangePercent;
    });
    if (gainers.size() > kTopGainers)
        gainers.erase(gainers.begin() + kTopGainers, gainers.end());
    return gainers;
}

std::optional<DailyGainerContract> MarketOverviewRefresh::createDailyGainerWithFunding(const Symbol24hrStats &row)
{
    const std::optional<double> lastPrice = vantorel::parseDecimal(row.lastPrice);
    const std::optional<double> volume = vantorel::parseDecimal(row.quoteVolume);
    if (!lastPrice || !volume)
        return std::nullopt;

    // Both requests are made before either result is tested: a failed funding rate must not
    // keep the candle from being asked.
    std::optional<FundingRate> funding;
    std::optional<KlineData> candle;
    try {
        funding = fetchFundingRateWithRetry(row.symbol);
    } catch (const std::exception &) {
    }
    try {
        candle = fetchDailyKlineWithRetry(row.symbol);
    } catch (const std::exception &) {
    }
    if (!funding || !candle)
        return std::nullopt;
    const double rate = vantorel::parseDecimal(funding->lastFundingRate).value_or(0.0);
    if (rate == 0)
        return std::nullopt;
    const std::optional<double> openPrice = vantorel::parseDecimal(candle->openPrice);
    if (!openPrice)
        return std::nullopt;
    const std::optional<double> change = dailyChange(*lastPrice, *openPrice);
    if (!change || *change <= 0)
        return std::nullopt;
    return DailyGainerContract(row.symbol, *change, *lastPrice, *openPrice, *volume, rate);
}

template <typename Result, typename Attempt>
Result MarketOverviewRefresh::withRetry(int retryCount, Attempt &&attempt)
{
    // One rate-limit retry for the contract's request, whichever attempt met the limit.
    vantorel::ScanRun::ContractBudget budget;
    for (int i = 0; i < retryCount; ++i) {
        try {
            return m_run.send([&] { return attempt(); }, budget);
        } catch (const std::exception &) {
            if (i == retryCount - 1 || m_run.stopRequested())
                throw;
        }
        if (!m_run.pause(m_options.retryPause))
            throw RateLimitGate::stoppedError();
    }
    throw plainError("RetryFailed");
}

FundingRate MarketOverviewRefresh::fetchFundingRateWithRetry(const std::string &symbol, int retryCount)
{
    return withRetry<FundingRate>(retryCount, [&] { return m_run.api().fetchFundingRate(symbol); });
}

KlineData MarketOverviewRefresh::fetchDailyKlineWithRetry(const std::string &symbol, int retryCount)
{
    return withRetry<KlineData>(retryCount, [&] {
        std::optional<KlineData> candle = m_run.api().fetchDailyKline(symbol);
        if (!candle)
            throw plainError("NoKlineData");
        return std::move(*candle);
    });
}
