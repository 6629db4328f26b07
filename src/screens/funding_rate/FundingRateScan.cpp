/*
 * The funding-rate scan's per-contract test: run walks every contract through scanContracts, and
 * inspect keeps a contract only if its turnover passes, its rate parses and the rate in percent
 * lies below the threshold.
 */
#include "FundingRateScan.h"

#include "client/BinanceAPI.h"
#include "core/Decimal.h"
#include "core/TimeUtil.h"

ScanOutcome FundingRateScan::run(vantorel::ScanRun &run, const Steps &steps)
{
    return vantorel::scanContracts(run, steps, vantorel::everyContract,
                                   [&run](const std::string &symbol, vantorel::ScanRun::ContractBudget &budget) {
                                       return inspect(run, symbol, budget);
                                   });
}

std::optional<FundingRateData> FundingRateScan::inspect(vantorel::ScanRun &run, const std::string &symbol,
                                                        vantorel::ScanRun::ContractBudget &budget)
{
    BinanceAPI &api = run.api();
    // The turnover check comes first, so the funding request is sent only for contracts that pass
    // it.
    if (!vantorel::tickerWithTurnover(run, symbol, budget, kMinimumTurnover))
        return std::nullopt;
    const FundingRate funding = run.send([&] { return api.fetchFundingRate(symbol); }, budget,
                                               vantorel::DecidingRequest::premiumIndexes);
    const std::optional<double> rate = vantorel::parseDecimal(funding.lastFundingRate);
    if (!rate)
        return std::nullopt;
    const double percent = *rate * 100.0;
    // The test is written as a negated less-than, so a NaN percent is dropped as well. For
    // example, a rate of -0.0015 gives -0.15 and is kept, while -0.0005 gives -0.05 and is not.
    if (!(percent < kPercentThreshold))
        return std::nullopt;
    return FundingRateData{symbol, funding.lastFundingRate, percent, vantorel::millisToSeconds(funding.nextFundingTime)};
}
