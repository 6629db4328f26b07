/*
 * Runs one factor analysis on the calling thread. It fetches the klines first, then starts up to
 * four history requests together, each on a thread of its own unless its factor is unselected. It
 * then aligns the samples and computes the statistics. One stop source carries both the run's stop
 * and the first failure to every pending request. Each future's destructor waits for its request,
 * so no request thread outlives the function. The per-series counts are written by the workers and
 * read only after every get() has returned.
 */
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

// One history request on a thread of its own, through the run's gate; `siblings` ends it when
// an earlier request in the waiting order has failed.
template <typename Record, typename Fetch, typename Convert>
std::future<std::vector<HistorySample>> startHistory(bool selected, vantorel::ScanRun &run, std::stop_token siblings,
                                                    size_t &count, Fetch fetch, Convert convert)
{
    // An unselected factor gets a deferred future. It starts no thread and yields an empty list on
    // get(), so the waiting code treats every factor the same way.
    if (!selected)
        return std::async(std::launch::deferred, [] { return std::vector<HistorySample>{}; });
    // count is captured by reference. The worker writes it before returning, and the caller reads
    // it only after get(), which orders the write before the read.
    return std::async(std::launch::async, [&run, siblings, fetch, convert, &count] {
        const RequestStopScope endedBySiblings(siblings);
        const std::vector<Record> records = run.sendOnce(fetch);
        count = records.size();
        std::vector<HistorySample> samples;
        samples.reserve(records.size());
        for (const Record &record : records)
            samples.push_back(convert(record));
        return samples;
    });
}

// The parse result is passed on as it is, without the zero default that the kline fields receive
// below.
HistorySample ratioSample(const TopTraderRatio &record)
{
    return {record.timestamp, vantorel::parseDecimal(record.longShortRatio)};
}

} // namespace

FactorAnalysisPipeline::Result FactorAnalysisPipeline::run(vantorel::ScanRun &run, const Request &request)
{
    BinanceAPI &api = run.api();
    const std::string &symbol = request.symbol;
    const std::string &period = request.period;
    // A factor counts as selected only when its exact name appears in the request's list.
    auto selected = [&request](const char *name) {
        return std::find(request.factors.begin(), request.factors.end(), name) != request.factors.end();
    };

    vantorel::logLine("开始获取K线数据: ", symbol + ", 周期: " + period);
    const std::vector<KlineData> klines =
        run.sendOnce([&] { return api.fetchKlines(api.klinesURL(symbol, period, kKlineLimit)); });
    vantorel::logLine("成功获取K线数据: ", std::to_string(klines.size()) + "条");
    vantorel::logLine("开始并行获取历史数据...", "");

    size_t positionCount = 0;
    size_t accountCount = 0;
    size_t fundingCount = 0;
    size_t openInterestCount = 0;
    // Stopping the run stops the histories; so does the first failure in the waiting order.
    std::stop_source siblings;
    // For as long as this function runs, followRun forwards a stop of the run to siblings. It is
    // declared after siblings, so it is destroyed first and its callback never reaches a destroyed
    // source.
    const std::stop_callback followRun(run.stopToken(), [&siblings] { siblings.request_stop(); });
    // Declared in request order, after `siblings`: a future's destructor waits for its request,
    // so every request has ended before this function returns or throws.
    auto position = startHistory<TopTraderRatio>(
        selected(kPositionRatio), run, siblings.get_token(), positionCount,
        [&api, &request] { return api.fetchPositionRatioHistory(request.symbol, request.period, kHistoryLimit); },
        ratioSample);
    auto account = startHistory<TopTraderRatio>(
        selected(kAccountRatio), run, siblings.get_token(), accountCount,
        [&api, &request] { return api.fetchAccountRatioHistory(request.symbol, request.period, kHistoryLimit); },
        ratioSample);
    auto funding = startHistory<FundingRateHistory>(
        selected(kFundingRate), run, siblings.get_token(), fundingCount,
        [&api, &request] { return api.fetchFundingRateHistory(request.symbol, kHistoryLimit); },
        [](const FundingRateHistory &record) {
            return HistorySample{record.fundingTime, vantorel::parseDecimal(record.fundingRate)};
        });
    auto openInterest = startHistory<OpenInterestHistoryData>(
        selected(kOpenInterest), run, siblings.get_token(), openInterestCount,
        [&api, &request] { return api.fetchOpenInterestHistory(request.symbol, request.period, kHistoryLimit); },
        [](const OpenInterestHistoryData &record) {
            return HistorySample{record.timestamp, vantorel::parseDecimal(record.sumOpenInterest)};
        });

    // Waited for in request order; the first failure in that order ends the analysis, and the
    // requests still running are ended rather than waited out.
    FactorHistories histories;
    // If position.get() throws, the other three requests may still be running. request_stop ends
    // them before the rethrow, and their futures' destructors then wait for them during unwinding.
    try {
        histories.positionRatio = position.get();
        histories.accountRatio = account.get();
        histories.fundingRate = funding.get();
        histories.openInterest = openInterest.get();
    } catch (...) {
        siblings.request_stop();
        throw;
    }

    vantorel::logLine("数据获取完成 - 持仓量多空比: ", std::to_string(positionCount) + "条, 账户数多空比: " +
                                                           std::to_string(accountCount) + "条, 资金费率: " +
                                                           std::to_string(fundingCount) + "条, 持仓量: " +
                                                           std::to_string(openInterestCount) + "条");

    // Every kline yields a sample, because an unparsable field becomes 0.0. For example, a volume
    // string that fails to parse gives volume 0 instead of dropping the row.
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
    // The statistics receive the factor names in the request's visiting order, the order the
    // model's result lists keep.
    result.statistics = performStatisticalAnalysis(result.historicalData, request.factors);
    return result;
}
