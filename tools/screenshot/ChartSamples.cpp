/*
 * Makes the analysis screens' charts from synthetic rows whose values are pure functions of the
 * row index. Timestamps step four hours from a fixed first close time, and prices follow an
 * exponential of summed sines. factorCharts fills FactorData rows and asks FactorCharts for each
 * factor's chart by name. The indicator functions turn the same price rows into closes, run the
 * technical engine's StochRSI or MACD on them, and hand the result and rows to TechnicalCharts.
 * Nothing is random, so a given row count always yields the same charts.
 */
#include "ChartSamples.h"

#include "analysis/TechnicalEngine.h"
#include "screens/factor_analysis/FactorCharts.h"
#include "screens/quantitative_analysis/TechnicalCharts.h"

#include <QWidget>

#include <cmath>

namespace {

// The close time of the first row (2024-06-10 03:59:59 UTC) and the row interval.
constexpr qint64 kFirstCloseTime = 1717991999;
// rowTime(3) is kFirstCloseTime + 3 × 14 400 = kFirstCloseTime + 43 200; the int row is promoted
// to qint64 before the multiply.
constexpr qint64 kFourHours = 4 * 3600;

qint64 rowTime(int row)
{
    return kFirstCloseTime + row * kFourHours;
}

// A wavy price around 65 000.
double closePrice(int row)
{
    // The exponent is bounded by ±(0.03 + 0.02 + 0.01) = ±0.06, so prices stay between about 61
    // 220 and 69 020; row 0 gives exactly 65 000.
    return 65000 * std::exp(0.03 * std::sin(row / 9.0) + 0.02 * std::sin(row / 23.0) + 0.01 * std::sin(row / 3.7));
}

std::vector<QuantitativeFactorData> bars(int rows)
{
    std::vector<QuantitativeFactorData> bars;
    for (int row = 0; row < rows; ++row) {
        QuantitativeFactorData bar;
        bar.timestamp = rowTime(row);
        // close and price get the same value, so both the chart rows and the closes fed to the
        // indicators see one series.
        bar.close = bar.price = closePrice(row);
        bars.push_back(bar);
    }
    return bars;
}

std::vector<double> closes(const std::vector<QuantitativeFactorData> &bars)
{
    std::vector<double> prices;
    for (const QuantitativeFactorData &bar : bars)
        prices.push_back(bar.close);
    return prices;
}

} // namespace

namespace ChartSamples {

QList<ChartSpec> factorCharts(int rows)
{
    std::vector<FactorData> data;
    for (int row = 0; row < rows; ++row) {
        FactorData factors;
        factors.timestamp = rowTime(row);
        factors.price = closePrice(row);
        // The bracket is at least 1.6 − 1 − 0.5 = 0.1, so volume stays positive, between 200 000
        // and 6 200 000.
        factors.volume = 2e6 * (1.6 + std::sin(row / 5.0) + 0.5 * std::cos(row / 1.7));
        // Rows 4, 13, 22 and so on leave openInterest as FactorData default-constructs it; these
        // are the gaps in the open-interest bars.
        if (row % 9 != 4)
            factors.openInterest = 8e7 + 5e6 * std::sin(row / 17.0);
        factors.volatility = 1.5 + 1.2 * std::abs(std::sin(row / 11.0));
        factors.fundingRate = 0.0001 * std::sin(row / 13.0);
        factors.accountLongShortRatio = 1.2 + 0.3 * std::sin(row / 15.0);
        factors.positionLongShortRatio = 0.9 + 0.2 * std::cos(row / 12.0);
        data.push_back(factors);
    }
    using namespace vantorel::factor;
    QList<ChartSpec> charts;
    // Charts are appended in this order, and callers index into it, for example [2] for
    // volatility; chartFor's result is dereferenced unchecked, so each name must yield a chart.
    for (const char *name : {kVolume, kOpenInterest, kVolatility, kFundingRate, kAccountRatio, kPositionRatio})
        charts.append(*FactorCharts::chartFor(QString::fromUtf8(name), data));
    return charts;
}

ChartSpec standardIndicatorChart(int rows)
{
    const std::vector<QuantitativeFactorData> data = bars(rows);
    return TechnicalCharts::standardTechnicalChart(vantorel::technical::calculateStochRSI(closes(data)), data);
}

MacdCharts macdCharts(int rows)
{
    std::vector<QuantitativeFactorData> data = bars(rows);
    TechnicalIndicatorResult result = vantorel::technical::calculateMACD(closes(data));
    return {std::move(result), std::move(data)};
}

// The chart is reparented to parent; with the default nullptr it stays top-level and the caller
// owns it.
QWidget *macdChart(const MacdCharts &charts, QWidget *parent)
{
    QWidget *chart = TechnicalCharts::macdChart(charts.result, charts.rows);
    chart->setParent(parent);
    return chart;
}

} // namespace ChartSamples
