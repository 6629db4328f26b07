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
    , m_endWithStop(m_stop, EndWithStop{m_end})
    , m_fallbackPause(fallbackPause)
    , m_gate(RateLimitGate::forExchange(api.baseURL()))
{
}

bool ScanRun::handleFailure(const std::exception &error, ContractBudget &budget, bool counted)
{
    // A request the end of the run cut short tells nothing of the exchange.
    if (m_stop.stop_requested() || exchangeGone())
        return false;
    const auto *apiError = dynamic_cast<const ApiError *>(&error);
    if (apiError && apiError->isNoReply())
        recordNoReply(*apiError);
    else if (!apiError || !(apiError->isCancelled() || apiError->code() == ApiError::kBadUrlCode ||
                            (apiError->isTransportError() && apiError->code() == ApiError::kUnknownCode)))
        // An error status, an undecodable body, an empty list: the exchange answered. A request
        // cancelled from elsewhere, refused before sending or failed for a reason unknown
        // tells neither way.
        recordReply(false);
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

void ScanRun::recordReply(bool counted)
{
    const std::lock_guard lock(m_mutex);
    m_unansweredInRow = 0;
    if (counted)
        ++m_requests;
}

void ScanRun::recordFailure(const std::exception &error)
{
    const std::lock_guard lock(m_mutex);
    ++m_requests;
    ++m_failures;
    m_lastFailure = error.what();
}

void ScanRun::recordNoReply(const ApiError &error)
{
    {
        const std::lock_guard lock(m_mutex);
        m_loss = error;
        if (++m_unansweredInRow < kUnansweredToGiveUp)
            return;
        m_gone = true;
    }
    m_end.request_stop();
}

void ScanRun::throwIfGone() const
{
    if (m_stop.stop_requested() || !exchangeGone())
        return;
    const std::lock_guard lock(m_mutex);
    throw *m_loss;
}

std::optional<std::string> ScanRun::exchangeLoss() const
{
    const std::lock_guard lock(m_mutex);
    if (!m_loss || (m_unansweredInRow == 0 && !m_gone))
        return std::nullopt;
    return m_loss->message();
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
