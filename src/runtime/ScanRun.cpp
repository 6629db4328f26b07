#include "ScanRun.h"

#include "client/ApiError.h"
#include "ContractWalk.h"
#include "client/BinanceAPI.h"
#include "core/Decimal.h"

#include <condition_variable>

namespace vantorel {

ScanRun::ScanRun(BinanceAPI &api, std::stop_token stop, std::chrono::milliseconds fallbackPause)
    : m_api(api)
    , m_stop(std::move(stop))
    , m_fallbackPause(fallbackPause)
    , m_gate(RateLimitGate::forExchange(api.baseURL()))
{
}

bool ScanRun::handleFailure(const std::exception &error, ContractBudget &budget, bool counted)
{
    if (m_stop.stop_requested())
        return false;
    const auto *apiError = dynamic_cast<const ApiError *>(&error);
    const bool rateLimited = apiError && apiError->isRateLimited();
    if (rateLimited)
        m_gate->closeFor(*apiError, m_fallbackPause);
    if (counted)
        recordFailure(error);
    if (!rateLimited || !budget.retryLeft)
        return false;
    budget.retryLeft = false;
    return true;
}

void ScanRun::recordSuccess()
{
    const std::lock_guard lock(m_mutex);
    ++m_requests;
}

void ScanRun::recordFailure(const std::exception &error)
{
    const std::lock_guard lock(m_mutex);
    ++m_requests;
    ++m_failures;
    m_lastFailure = error.what();
}

bool ScanRun::everyRequestFailed() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests > 0 && m_failures == m_requests;
}

std::string ScanRun::lastFailure() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastFailure;
}

bool ScanRun::pause(std::chrono::milliseconds duration) const
{
    std::mutex mutex;
    std::condition_variable_any condition;
    std::unique_lock lock(mutex);
    condition.wait_for(lock, m_stop, duration, [] { return false; });
    return !m_stop.stop_requested();
}

std::optional<ScanOutcome> ScanRun::fetchScanContracts(std::vector<FuturesSymbol> &contracts)
{
    try {
        ContractBudget budget;
        contracts = send([&] { return m_api.fetchAllSymbols(); }, budget, false);
        return std::nullopt;
    } catch (const std::exception &error) {
        if (stopRequested())
            return ScanOutcome::stoppedScan();
        return ScanOutcome::failedScan(error.what());
    }
}

std::string ScanRun::describe(const std::exception &error)
{
    const auto *apiError = dynamic_cast<const ApiError *>(&error);
    if (apiError && !apiError->detail().empty())
        return apiError->message() + " (" + apiError->detail() + ")";
    return error.what();
}

std::optional<Symbol24hrStats> tickerWithTurnover(ScanRun &run, const std::string &symbol,
                                                  ScanRun::ContractBudget &budget, double minimumTurnover)
{
    BinanceAPI &api = run.api();
    Symbol24hrStats stats = run.send([&] { return api.fetch24hrStats(symbol); }, budget);
    const std::optional<double> turnover = parseDecimal(stats.quoteVolume);
    if (!turnover || !(*turnover >= minimumTurnover))
        return std::nullopt;
    return stats;
}

} // namespace vantorel
