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
    const std::optional<Symbol24hrStats> ticker = vantorel::tickerWithTurnover(run, symbol, budget, kMinimumTurnover);
    if (!ticker)
        return std::nullopt;
    const Symbol24hrStats &stats = *ticker;
    const TopTraderRatio position = run.send([&] { return api.fetchTopTraderRatio(symbol); }, budget);
    const std::optional<double> ratio = vantorel::parseDecimal(position.longShortRatio);
    if (!ratio || !(*ratio < kRatioLimit))
        return std::nullopt;

    // The last two requests only enrich the row: a failure leaves a placeholder, unless the
    // run is stopping.
    std::string fundingRate = "0";
    try {
        fundingRate = run.send([&] { return api.fetchFundingRate(symbol); }, budget).lastFundingRate;
    } catch (const std::exception &) {
        if (run.stopRequested())
            throw;
    }
    std::string accountRatio = "N/A", accountLong = "N/A", accountShort = "N/A";
    try {
        const TopTraderRatio account = run.send([&] { return api.fetchTopTraderAccountRatio(symbol); }, budget);
        accountRatio = account.longShortRatio;
        accountLong = account.longAccount;
        accountShort = account.shortAccount;
    } catch (const std::exception &) {
        if (run.stopRequested())
            throw;
    }
    return SymbolData{symbol,
                      position.longShortRatio,
                      position.longAccount,
                      position.shortAccount,
                      stats.priceChangePercent,
                      std::move(fundingRate),
                      std::move(accountRatio),
                      std::move(accountLong),
                      std::move(accountShort)};
}
