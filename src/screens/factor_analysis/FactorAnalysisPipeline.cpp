#include "FactorAnalysisPipeline.h"

#include "analysis/FactorAlignment.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "core/ConsoleLog.h"
#include "core/Decimal.h"
#include "runtime/ScanRun.h"

#include <algorithm>
#include <future>

using namespace vantorel::factor;

namespace {

template <typename Record, typename Fetch, typename Convert>
std::future<std::vector<HistorySample>> startHistory(bool selected, size_t &count, Fetch fetch, Convert convert)
{
    if (!selected)
        return std::async(std::launch::deferred, [] { return std::vector<HistorySample>{}; });
    return std::async(std::launch::async, [fetch, convert, &count] {
        const std::vector<Record> records = fetch();
        count = records.size();
        std::vector<HistorySample> samples;
        samples.reserve(records.size());
        for (const Record &record : records)
            samples.push_back(convert(record));
        return samples;
    });
}

HistorySample ratioSample(const TopTraderRatio &record)
{
    return {record.timestamp, vantorel::parseDecimal(record.longShortRatio)};
}

// One request of the analysis through the program's rate-limit gate. It is not tried again
// after a 429: the analysis fails with it rather than keep the screen waiting out the pause.
// The histories are asked for on threads of their own, so each request carries the run's
// stop itself: quitting ends it at once.
template <typename Request>
auto gated(vantorel::ScanRun &run, Request &&request)
{
    const RequestStopScope stopTransfers(run.stopToken());
    vantorel::ScanRun::ContractBudget noRetry{false};
    return run.send(std::forward<Request>(request), noRetry, false);
}

} // namespace

FactorAnalysisPipeline::Result FactorAnalysisPipeline::run(vantorel::ScanRun &run, const Request &request)
{
    BinanceAPI &api = run.api();
    const std::string &symbol = request.symbol;
    const std::string &period = request.period;
    auto selected = [&request](const char *name) {
        return std::find(request.factors.begin(), request.factors.end(), name) != request.factors.end();
    };

    vantorel::logLine("开始获取K线数据: ", symbol + ", 周期: " + period);
    const std::vector<KlineData> klines =
        gated(run, [&] { return api.fetchKlines(api.klinesURL(symbol, period, kKlineLimit)); });
    vantorel::logLine("成功获取K线数据: ", std::to_string(klines.size()) + "条");
    vantorel::logLine("开始并行获取历史数据...", "");

    size_t positionCount = 0;
    size_t accountCount = 0;
    size_t fundingCount = 0;
    size_t openInterestCount = 0;
    // Declared in request order: a future's destructor waits for its request, so every
    // request has ended before this function returns or throws.
    auto position = startHistory<TopTraderRatio>(
        selected(kPositionRatio), positionCount,
        [&run, &api, &request] { return gated(run, [&] { return api.fetchPositionRatioHistory(request.symbol, request.period, kHistoryLimit); }); },
        ratioSample);
    auto account = startHistory<TopTraderRatio>(
        selected(kAccountRatio), accountCount,
        [&run, &api, &request] { return gated(run, [&] { return api.fetchAccountRatioHistory(request.symbol, request.period, kHistoryLimit); }); },
        ratioSample);
    auto funding = startHistory<FundingRateHistory>(
        selected(kFundingRate), fundingCount,
        [&run, &api, &request] { return gated(run, [&] { return api.fetchFundingRateHistory(request.symbol, kHistoryLimit); }); },
        [](const FundingRateHistory &record) {
            return HistorySample{record.fundingTime, vantorel::parseDecimal(record.fundingRate)};
        });
    auto openInterest = startHistory<OpenInterestHistoryData>(
        selected(kOpenInterest), openInterestCount,
        [&run, &api, &request] { return gated(run, [&] { return api.fetchOpenInterestHistory(request.symbol, request.period, kHistoryLimit); }); },
        [](const OpenInterestHistoryData &record) {
            return HistorySample{record.timestamp, vantorel::parseDecimal(record.sumOpenInterest)};
        });

    FactorHistories histories;
    histories.positionRatio = position.get();
    histories.accountRatio = account.get();
    histories.fundingRate = funding.get();
    histories.openInterest = openInterest.get();

    vantorel::logLine("数据获取完成 - 持仓量多空比: ", std::to_string(positionCount) + "条, 账户数多空比: " +
                                                           std::to_string(accountCount) + "条, 资金费率: " +
                                                           std::to_string(fundingCount) + "条, 持仓量: " +
                                                           std::to_string(openInterestCount) + "条");

    std::vector<KlineSample> samples;
    samples.reserve(klines.size());
    for (const KlineData &kline : klines) {
        samples.push_back({kline.closeTime, vantorel::parseDecimal(kline.highPrice).value_or(0.0),
                           vantorel::parseDecimal(kline.lowPrice).value_or(0.0),
                           vantorel::parseDecimal(kline.closePrice).value_or(0.0),
                           vantorel::parseDecimal(kline.volume).value_or(0.0)});
    }

    Result result;
    result.historicalData = alignFactorRows(samples, histories, getTimeToleranceSeconds(period));
    result.statistics = performStatisticalAnalysis(result.historicalData, request.factors);
    return result;
}
