#include "HoldingsScan.h"

#include "client/BinanceAPI.h"
#include "core/Decimal.h"
#include "runtime/RateLimitGate.h"
#include "runtime/ScanContracts.h"

ScanOutcome HoldingsScan::run(BinanceAPI &api, RateLimitGate &gate, const Steps &steps)
{
    std::vector<FuturesSymbol> contracts;
    if (const std::optional<ScanOutcome> ended = fetchScanContracts(api, gate, contracts))
        return *ended;
    std::erase_if(contracts, [](const FuturesSymbol &contract) {
        return contract.symbol.find("USDC") != std::string::npos;
    });
    if (!steps.counted(static_cast<int>(contracts.size())))
        return ScanOutcome::stoppedScan();

    for (size_t i = 0; i < contracts.size(); ++i) {
        const std::string &symbol = contracts[i].symbol;
        if (!steps.progress(static_cast<int>(i + 1), symbol))
            return ScanOutcome::stoppedScan();
        RateLimitGate::ContractBudget budget;
        try {
            const Symbol24hrStats stats = gate.send([&] { return api.fetch24hrStats(symbol); }, budget);
            const std::optional<double> turnover = vantorel::parseDecimal(stats.quoteVolume);
            if (!turnover || !(*turnover >= kMinimumTurnover))
                continue;
            const TopTraderRatio position = gate.send([&] { return api.fetchTopTraderRatio(symbol); }, budget);
            const std::optional<double> ratio = vantorel::parseDecimal(position.longShortRatio);
            if (!ratio || !(*ratio < kRatioLimit))
                continue;

            // The last two requests only enrich the row: a failure leaves a placeholder.
            std::string fundingRate = "0";
            try {
                fundingRate = gate.send([&] { return api.fetchFundingRate(symbol); }, budget).lastFundingRate;
            } catch (const std::exception &) {
            }
            std::string accountRatio = "N/A", accountLong = "N/A", accountShort = "N/A";
            try {
                const TopTraderRatio account =
                    gate.send([&] { return api.fetchTopTraderAccountRatio(symbol); }, budget);
                accountRatio = account.longShortRatio;
                accountLong = account.longAccount;
                accountShort = account.shortAccount;
            } catch (const std::exception &) {
            }

            const SymbolData row{symbol,
                                 position.longShortRatio,
                                 position.longAccount,
                                 position.shortAccount,
                                 stats.priceChangePercent,
                                 std::move(fundingRate),
                                 std::move(accountRatio),
                                 std::move(accountLong),
                                 std::move(accountShort)};
            if (!steps.found(row))
                return ScanOutcome::stoppedScan();
        } catch (const std::exception &) {
            // One contract's failure leaves it out; the scan goes on.
        }
        if (gate.stopRequested())
            return ScanOutcome::stoppedScan();
    }
    if (gate.everyRequestFailed())
        return ScanOutcome::failedScan(gate.lastFailure()->message());
    return ScanOutcome::finishedScan();
}
