/*
 * Does the holdings scan's per-contract work: the shared contract walk hands each contract without
 * "USDC" to inspect, which requests turnover, position ratio, funding rate and account ratio in
 * that order and stops at the first filter that fails.
 */
#include "HoldingsScan.h"

#include "client/BinanceAPI.h"
#include "core/Decimal.h"

ScanOutcome HoldingsScan::run(vantorel::ScanRun &run, const Steps &steps)
{
    return vantorel::scanContracts(run, steps, vantorel::withoutUsdc,
                                   [&run](const std::string &symbol, vantorel::ScanRun::ContractBudget &budget) {
                                       return inspect(run, symbol, budget);
                                   });
}

std::optional<SymbolData> HoldingsScan::inspect(vantorel::ScanRun &run, const std::string &symbol,
                                                vantorel::ScanRun::ContractBudget &budget)
{
    BinanceAPI &api = run.api();
    // Without a ticker the contract is dropped before any ratio request is made.
    const std::optional<Symbol24hrStats> ticker = vantorel::tickerWithTurnover(run, symbol, budget, kMinimumTurnover);
    if (!ticker)
        return std::nullopt;
    const Symbol24hrStats &stats = *ticker;
    // Unlike the two trySend calls below, this request yields its value directly, and its ratio
    // decides whether a row exists.
    const TopTraderRatio position = run.send([&] { return api.fetchTopTraderRatio(symbol); }, budget,
                                                  vantorel::DecidingRequest::positionRatios);
    const std::optional<double> ratio = vantorel::parseDecimal(position.longShortRatio);
    // A ratio that does not parse is dropped, as is one at or above 1; the negated comparison also
    // drops NaN. "0.85" passes, "1.00" does not.
    if (!ratio || !(*ratio < kRatioLimit))
        return std::nullopt;

    // The last two requests only enrich the row: a failure leaves a placeholder.
    const std::optional<FundingRate> funding = run.trySend([&] { return api.fetchFundingRate(symbol); }, budget);
    const std::optional<TopTraderRatio> account =
        run.trySend([&] { return api.fetchTopTraderAccountRatio(symbol); }, budget);
    // The position texts are kept as received, not the parsed double, so the list and the snapshot
    // show the exchange's digits.
    return SymbolData{symbol,
                      position.longShortRatio,
                      position.longAccount,
                      position.shortAccount,
                      stats.priceChangePercent,
                      funding ? funding->lastFundingRate : "0",
                      account ? account->longShortRatio : "N/A",
                      account ? account->longAccount : "N/A",
                      account ? account->shortAccount : "N/A"};
}
