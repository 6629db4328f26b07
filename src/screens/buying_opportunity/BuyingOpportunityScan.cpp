#include "BuyingOpportunityScan.h"

#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "core/ConsoleLog.h"
#include "core/Decimal.h"
#include "runtime/ScanContracts.h"

#include <vector>

namespace {

std::string describe(const std::exception &error)
{
    const auto *apiError = dynamic_cast<const ApiError *>(&error);
    if (apiError && !apiError->detail().empty())
        return apiError->message() + " (" + apiError->detail() + ")";
    return error.what();
}

} // namespace

vantorel::scan::ScanIndicators BuyingOpportunityScan::calculateTechnicalIndicators(BinanceAPI &api, const std::string &symbol,
                                                                                   RateLimitGate &gate,
                                                                                   RateLimitGate::ContractBudget &budget,
                                                                                   RequestTally &tally)
{
    std::vector<KlineData> candles;
    try {
        const std::string url = api.klinesURL(symbol, "4h", kCandles);
        candles = gate.send([&] { return api.fetchKlines(url); }, budget, false);
        tally.succeeded();
    } catch (const std::exception &error) {
        if (gate.stopRequested())
            throw;
        tally.failedWith(error.what());
        vantorel::logLine("计算技术指标失败 " + symbol + ": ", describe(error));
        return vantorel::scan::kNoIndicators;
    }
    std::vector<double> closes;
    closes.reserve(candles.size());
    for (const KlineData &candle : candles)
        closes.push_back(vantorel::parseDecimal(candle.closePrice).value_or(0.0));
    return vantorel::scan::indicatorsFromCloses(closes);
}

ScanOutcome BuyingOpportunityScan::run(BinanceAPI &api, RateLimitGate &gate, const vantorel::WallClock &clock,
                                       const Steps &steps)
{
    std::vector<FuturesSymbol> contracts;
    if (const std::optional<ScanOutcome> ended = fetchScanContracts(api, gate, contracts))
        return *ended;

    std::vector<FuturesSymbol> scanList;
    scanList.reserve(contracts.size());
    for (FuturesSymbol &contract : contracts) {
        if (contract.symbol.find("USDC") == std::string::npos)
            scanList.push_back(std::move(contract));
    }
    if (!steps.counted(static_cast<int>(scanList.size())))
        return ScanOutcome::stoppedScan();

    RequestTally tally;
    for (size_t i = 0; i < scanList.size(); ++i) {
        const std::string &symbol = scanList[i].symbol;
        if (!steps.progress(static_cast<int>(i + 1), symbol))
            return ScanOutcome::stoppedScan();
        RateLimitGate::ContractBudget budget;
        try {
            Symbol24hrStats stats;
            try {
                stats = gate.send([&] { return api.fetch24hrStats(symbol); }, budget, false);
                tally.succeeded();
            } catch (const std::exception &error) {
                if (gate.stopRequested())
                    throw;
                tally.failedWith(error.what());
                continue;
            }
            const std::optional<double> turnover = vantorel::parseDecimal(stats.quoteVolume);
            if (!turnover || !(*turnover >= kMinimumTurnover))
                continue;

            const vantorel::scan::ScanIndicators indicators = calculateTechnicalIndicators(api, symbol, gate, budget, tally);
            if (!vantorel::scan::passesScanTest(indicators))
                continue;

            std::string fundingRate = "0";
            try {
                fundingRate = gate.send([&] { return api.fetchFundingRate(symbol); }, budget, false).lastFundingRate;
                tally.succeeded();
            } catch (const std::exception &error) {
                if (gate.stopRequested())
                    throw;
                tally.failedWith(error.what());
            }

            const BuyingOpportunityItemInline record{symbol,
                                                     stats.lastPrice,
                                                     stats.priceChangePercent,
                                                     fundingRate,
                                                     indicators.stochRSI,
                                                     indicators.macd,
                                                     stats.quoteVolume,
                                                     clock()};
            if (!steps.found(record))
                return ScanOutcome::stoppedScan();
        } catch (const std::exception &) {
            // Only a stop of the run gets here.
            return ScanOutcome::stoppedScan();
        }
    }
    if (tally.everyRequestFailed())
        return ScanOutcome::failedScan(tally.lastError);
    return ScanOutcome::finishedScan();
}
