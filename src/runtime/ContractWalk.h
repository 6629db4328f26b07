#pragma once

#include "ScanOutcome.h"
#include "ScanRun.h"
#include "client/ApiError.h"
#include "client/WireRecords.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {

// How a scan reports as it walks: the number of contracts, each contract as it starts, each
// match. A step answering false (the model is going away) ends the scan at once.
template <typename Record>
struct ScanSteps
{
    std::function<bool(int totalCount)> counted;
    std::function<bool(int scannedCount, const std::string &symbol)> progress;
    std::function<bool(const Record &record)> found;
};

// Walks `contracts` one after another, so the exchange never sees a burst: reports each,
// asks `inspect(symbol, budget)` for the contract's record (none: not a match) and reports
// the matches. A contract whose requests fail is left out and the walk goes on while the
// exchange answers. The walk ends as the scan's failure, with the text of the request that
// told it, when the exchange is gone (at once, the contract in hand left out), or at its end
// when most requests of a kind that decides whether contracts match got no usable reply, so
// that most contracts could not be tested. Runs on a worker thread.
template <typename Record, typename Inspect>
ScanOutcome walkContracts(ScanRun &run, const std::vector<FuturesSymbol> &contracts, const ScanSteps<Record> &steps,
                          Inspect &&inspect)
{
    if (!steps.counted(static_cast<int>(contracts.size())))
        return ScanOutcome::stoppedScan();
    for (size_t i = 0; i < contracts.size(); ++i) {
        const std::string &symbol = contracts[i].symbol;
        if (!steps.progress(static_cast<int>(i + 1), symbol))
            return ScanOutcome::stoppedScan();
        ScanRun::ContractBudget budget;
        std::optional<Record> record;
        try {
            record = inspect(symbol, budget);
        } catch (const std::exception &) {
            // One contract's failure leaves it out; the scan goes on.
        }
        if (run.stopRequested())
            return ScanOutcome::stoppedScan();
        if (run.exchangeGone())
            return ScanOutcome::failedScan(run.exchangeLoss().value_or(std::string()));
        if (record && !steps.found(*record))
            return ScanOutcome::stoppedScan();
    }
    if (const std::optional<std::string> failure = run.failure())
        return ScanOutcome::failedScan(*failure);
    return ScanOutcome::finishedScan();
}

// The contract's 24-hour ticker when its turnover (quote volume) reaches `minimumTurnover`;
// none when it does not or does not parse. Every scan's first test of a contract.
std::optional<Symbol24hrStats> tickerWithTurnover(ScanRun &run, const std::string &symbol,
                                                  ScanRun::ContractBudget &budget, double minimumTurnover);

// Keeps every contract: the filter of a scan that walks them all.
inline bool everyContract(const FuturesSymbol &)
{
    return true;
}

// Leaves out contracts whose symbol contains "USDC".
inline bool withoutUsdc(const FuturesSymbol &contract)
{
    return contract.symbol.find("USDC") == std::string::npos;
}

// A whole scan: fetches the contract list through the run, keeps the contracts `keep`
// accepts and walks them with `inspect`. A list that leaves nothing to walk is no answer of
// the exchange's: the scan fails at once with the no-data error. Runs on a worker thread.
template <typename Record, typename Keep, typename Inspect>
ScanOutcome scanContracts(ScanRun &run, const ScanSteps<Record> &steps, Keep &&keep, Inspect &&inspect)
{
    std::vector<FuturesSymbol> contracts;
    if (const std::optional<ScanOutcome> ended = run.fetchScanContracts(contracts))
        return *ended;
    std::erase_if(contracts, [&keep](const FuturesSymbol &contract) { return !keep(contract); });
    if (contracts.empty())
        return ScanOutcome::failedScan(ApiError::noData().what());
    return walkContracts(run, contracts, steps, std::forward<Inspect>(inspect));
}

} // namespace vantorel
