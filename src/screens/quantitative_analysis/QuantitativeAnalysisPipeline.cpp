/*
 * Does the worker side of one quantitative analysis. It fetches klines for the request's symbol
 * and period once through the run's API. It turns each kline into a factor row and collects the
 * close prices. Then it computes one technical result per requested indicator, in the request's
 * order. visitingOrder fixes that order against a constant list of indicator names.
 */
#include "QuantitativeAnalysisPipeline.h"

#include "analysis/SelectionOrder.h"
#include "analysis/TechnicalEngine.h"
#include "client/BinanceAPI.h"
#include "core/ConsoleLog.h"
#include "core/Decimal.h"
#include "core/TimeUtil.h"
#include "runtime/ScanRun.h"

#include <algorithm>

QuantitativeAnalysisPipeline::Result QuantitativeAnalysisPipeline::run(vantorel::ScanRun &run, const Request &request)
{
    BinanceAPI &api = run.api();
    vantorel::logLine("开始获取K线数据: ", request.symbol + ", 周期: " + request.period);
    const std::vector<KlineData> klines =
        run.sendOnce([&] { return api.fetchKlines(api.klinesURL(request.symbol, request.period, kKlineLimit)); });
    vantorel::logLine("成功获取K线数据: ", std::to_string(klines.size()) + "条");

    Result result;
    result.historicalData.reserve(klines.size());
    std::vector<double> closes;
    closes.reserve(klines.size());
    for (const KlineData &kline : klines) {
        // A close price that fails to parse becomes 0.0 instead of dropping the row, so the rows
        // and the closes keep the same length and order as the klines.
        const double close = vantorel::parseDecimal(kline.closePrice).value_or(0.0);
        // The close time is converted from milliseconds to seconds, and the close value fills both
        // the second and the last field.
        result.historicalData.push_back({vantorel::millisToSeconds(kline.closeTime), close,
                                         vantorel::parseDecimal(kline.volume).value_or(0.0),
                                         vantorel::parseDecimal(kline.highPrice).value_or(0.0),
                                         vantorel::parseDecimal(kline.lowPrice).value_or(0.0), close});
        closes.push_back(close);
    }
    result.technicalResults.reserve(request.indicators.size());
    for (const std::string &indicator : request.indicators)
        result.technicalResults.push_back(vantorel::technical::calculateTechnicalIndicator(indicator, closes));
    return result;
}

std::vector<std::string> QuantitativeAnalysisPipeline::visitingOrder(const std::vector<std::string> &selection)
{
    // MACD comes before StochRSI; the result order follows this list rather than the order of the
    // selection.
    static constexpr const char *kIndicatorOrder[] = {vantorel::technical::kMACD, vantorel::technical::kStochRSI};
    return vantorel::selectionInOrder(kIndicatorOrder, selection);
}
