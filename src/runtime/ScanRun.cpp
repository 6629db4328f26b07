#include "ScanRun.h"

#include "client/ApiError.h"
#include "ContractWalk.h"
#include "ExchangeLossNotice.h"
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

bool ScanRun::handleFailure(const std::exception &error, ContractBudget &budget, int &unanswered)
{
    // A request the end of the run cut short tells nothing of the exchange.
    if (m_stop.stop_requested() || exchangeGone())
        return false;
    const auto *apiError = dynamic_cast<const ApiError *>(&error);
    if (apiError && apiError->isNoReply()) {
        if (++unanswered < kSendingsWithoutReply)
            return true;
        recordGone(*apiError);
        return false;
    }
    // Every other failure ends the request without a word on the exchange: a reply it could
    // not use (an error status, a body that does not decode), or a request that never went out
    // whole (a bad address, a cancelled transfer, a transport error of no known kind). Only a
    // 429 or 418 has it go once more, after the pause.
    const bool rateLimited = apiError && apiError->isRateLimited();
    if (rateLimited)
        m_gate->closeFor(*apiError, m_fallbackPause);
    if (!rateLimited || !budget.retryLeft)
        return false;
    budget.retryLeft = false;
    // The refusal was a reply: sendings without one count anew.
    unanswered = 0;
    return true;
}

void ScanRun::countUsable(DecidingRequest counted)
{
    if (counted == DecidingRequest::none || m_stop.stop_requested())
        return;
    const std::lock_guard lock(m_mutex);
    ++m_tallies[size_t(counted)].usable;
}

void ScanRun::countUnusable(DecidingRequest counted, std::string_view failure)
{
    if (counted == DecidingRequest::none || m_stop.stop_requested())
        return;
    const std::lock_guard lock(m_mutex);
    Tally &tally = m_tallies[size_t(counted)];
    ++tally.unusable;
    tally.lastFailure = failure;
}

void ScanRun::recordGone(const ApiError &loss)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_gone)
            return;
        m_loss = loss;
        m_gone = true;
    }
    m_end.request_stop();
    ExchangeLossNotice::announce(m_api.baseURL());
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
    if (!m_gone)
        return std::nullopt;
    return m_loss->message();
}

std::optional<std::string> ScanRun::failure() const
{
    if (std::optional<std::string> loss = exchangeLoss())
        return loss;
    const std::lock_guard lock(m_mutex);
    for (const Tally &tally : m_tallies) {
        if (tally.unusable > tally.usable)
            return tally.lastFailure;
    }
    return std::nullopt;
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
        contracts = send([&] { return m_api.fetchAllSymbols(); }, budget);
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
    Symbol24hrStats stats = run.send([&] { return api.fetch24hrStats(symbol); }, budget, DecidingRequest::tickers);
    const std::optional<double> turnover = parseDecimal(stats.quoteVolume);
    if (!turnover || !(*turnover >= minimumTurnover))
        return std::nullopt;
    return stats;
}

} // namespace vantorel
