/*
 * Checks perpetual contracts one at a time against the buying-opportunity test, leaving the walk
 * over all contracts to scanContracts. run passes inspect as the step for each contract. inspect
 * asks tickerWithTurnover for the 24-hour stats, then calculateTechnicalIndicators for the 4-hour
 * indicators, then fetches the funding rate. Every one of these requests counts against the same
 * per-contract budget. A failed request drops or degrades only that contract, while a stop of the
 * run is rethrown so the walk ends.
 */
#include "BuyingOpportunityScan.h"

#include "client/BinanceAPI.h"
#include "core/ConsoleLog.h"
#include "core/Decimal.h"

#include <vector>

vantorel::scan::ScanIndicators BuyingOpportunityScan::calculateTechnicalIndicators(
    vantorel::ScanRun &run, const std::string &symbol, vantorel::ScanRun::ContractBudget &budget)
{
    BinanceAPI &api = run.api();
    std::vector<KlineData> candles;
    try {
        const std::string url = api.klinesURL(symbol, "4h", kCandles);
        candles = run.send([&] { return api.fetchKlines(url); }, budget, vantorel::DecidingRequest::fourHourKlines);
    } catch (const std::exception &error) {
        // A stop surfaces as an exception from send; rethrowing it ends the whole walk instead of
        // logging it as this contract's failure.
        if (run.stopRequested())
            throw;
        vantorel::logLine("计算技术指标失败 " + symbol + ": ", vantorel::ScanRun::describe(error));
        return vantorel::scan::kNoIndicators;
    }
    std::vector<double> closes;
    closes.reserve(candles.size());
    for (const KlineData &candle : candles)
        closes.push_back(vantorel::parseDecimal(candle.closePrice).value_or(0.0));
    return vantorel::scan::indicatorsFromCloses(closes);
}

std::optional<BuyingOpportunityItemInline> BuyingOpportunityScan::inspect(vantorel::ScanRun &run,
                                                                          const std::string &symbol,
                                                                          vantorel::ScanRun::ContractBudget &budget,
                                                                          const vantorel::WallClock &clock)
{
    BinanceAPI &api = run.api();
    const std::optional<Symbol24hrStats> ticker = vantorel::tickerWithTurnover(run, symbol, budget, kMinimumTurnover);
    // Without stats, or below the turnover floor, no candle request is sent for this contract.
    if (!ticker)
        return std::nullopt;
    const Symbol24hrStats &stats = *ticker;

    // Only contracts that passed turnover reach the candle request, and they draw from the budget
    // the ticker request already used.
    const vantorel::scan::ScanIndicators indicators = calculateTechnicalIndicators(run, symbol, budget);
    if (!vantorel::scan::passesScanTest(indicators))
        return std::nullopt;

    // Only enriches the match: a failure leaves the placeholder.
    const std::optional<FundingRate> funding = run.trySend([&] { return api.fetchFundingRate(symbol); }, budget);
    return BuyingOpportunityItemInline{symbol,
                                       stats.lastPrice,
                                       stats.priceChangePercent,
                                       funding ? funding->lastFundingRate
                                               : std::string(BuyingOpportunityItemInline::kUnknownFundingRate),
                                       indicators.stochRSI,
                                       indicators.macd,
                                       stats.quoteVolume,
                                       clock()};
}

ScanOutcome BuyingOpportunityScan::run(vantorel::ScanRun &run, const vantorel::WallClock &clock, const Steps &steps)
{
    // Symbols containing USDC are filtered out before inspect sees them.
    return vantorel::scanContracts(run, steps, vantorel::withoutUsdc,
                                   [&](const std::string &symbol, vantorel::ScanRun::ContractBudget &budget) {
                                       return inspect(run, symbol, budget, clock);
                                   });
}
