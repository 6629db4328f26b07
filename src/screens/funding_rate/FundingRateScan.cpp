#include "FundingRateScan.h"

#include "client/BinanceAPI.h"
#include "core/Decimal.h"
#include "core/TimeUtil.h"
#include "runtime/RateLimitGate.h"
#include "runtime/ScanContracts.h"

ScanOutcome FundingRateScan::run(BinanceAPI &api, RateLimitGate &gate, const Steps &steps)
{
    std::vector<FuturesSymbol> contracts;
    if (const std::optional<ScanOutcome> ended = fetchScanContracts(api, gate, contracts))
        return *ended;
    // USDC-quoted contracts are scanned like all others here.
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
            const FundingRate funding = gate.send([&] { return api.fetchFundingRate(symbol); }, budget);
            const std::optional<double> rate = vantorel::parseDecimal(funding.lastFundingRate);
            if (!rate)
                continue;
            const double percent = *rate * 100.0;
            if (!(percent < kPercentThreshold))
                continue;
            const FundingRateData record{symbol, funding.lastFundingRate, percent,
                                         vantorel::millisToSeconds(funding.nextFundingTime)};
            if (!steps.found(record))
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
