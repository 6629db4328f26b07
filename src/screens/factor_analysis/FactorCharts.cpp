/*
 * Turns aligned factor rows into chart series and ChartSpecs. Each getter reads one optional field
 * per row, and seriesOf keeps only the rows that have it. chartFor maps a factor name either to a
 * bar chart (volume, open interest) or to a gradient line-over-area chart (volatility, funding
 * rate and the two ratios), each with its own value-axis formatter. Names are matched exactly
 * against UTF-8 constants, and a name that matches nothing yields an empty series or nullopt. Some
 * getters also write progress lines to the console log.
 */
#include "FactorCharts.h"

#include "core/ConsoleLog.h"
#include "core/Format.h"
#include "kit/DesignSystem.h"
#include "kit/charts/ChartTimeScale.h"

#include <optional>
#include <string>

using namespace DesignSystem;
using namespace vantorel::factor;

namespace {

using Rows = FactorCharts::Rows;

// The comparison is exact and case-sensitive. The constant is decoded as UTF-8 to match the
// QString the screen holds.
bool named(const QString &factorName, const char *name)
{
    return factorName == QString::fromUtf8(name);
}

std::string count(qsizetype n)
{
    return std::to_string(n);
}

// A point for each row that has the field, in row order.
template <typename Field>
QList<ChartDataPoint> seriesOf(const Rows &rows, Field field, double scale = 1)
{
    QList<ChartDataPoint> points;
    for (const FactorData &row : rows) {
        // Rows without a value are skipped rather than filled with zero, so the series can have
        // gaps. For example, rows at t1, t2 and t3 with t2 empty give two points.
        if (const std::optional<double> value = field(row))
            points.append({row.timestamp, *value * scale});
    }
    return points;
}

// Both axes on a rounded surface fill; labels in caption-2, secondary text colour.
ChartSpec chartOf(ChartMark mark, ChartValueScale::Formatter format)
{
    ChartSpec spec;
    spec.marks = {std::move(mark)};
    spec.valueAxis.format = std::move(format);
    spec.background = Colors::surface();
    spec.cornerRadius = CornerRadius::sm;
    return spec;
}

ChartSpec lineChart(const QString &name, const QColor &color, QList<ChartDataPoint> points,
                    ChartValueScale::Formatter format)
{
    const ChartStroke line = ChartStroke::gradient(
        ChartFill::leadingToTrailing(Colors::withOpacity(color, 0.8), Colors::withOpacity(color, 0.4)), 2);
    const ChartFill area = ChartFill::topToBottom(Colors::withOpacity(color, 0.2), Colors::withOpacity(color, 0.05));
    return chartOf(ChartMark::lineOverArea(name, std::move(points), line, area), std::move(format));
}

} // namespace

QList<ChartDataPoint> FactorCharts::getChartData(const QString &factorName, const Rows &rows)
{
    vantorel::logLine("Getting chart data for factor: ", factorName.toStdString());
    vantorel::logLine("Historical data count: ", count(qsizetype(rows.size())));
    QList<ChartDataPoint> points;
    // Volume is a plain double on every row, so it is wrapped in an optional to pass the same
    // filter, giving one point per row. Any name other than these two returns an empty list.
    if (named(factorName, kVolume))
        points = seriesOf(rows, [](const FactorData &row) { return std::optional<double>(row.volume); });
    else if (named(factorName, kOpenInterest))
        points = seriesOf(rows, [](const FactorData &row) { return row.openInterest; });
    vantorel::logLine("Final data points count: ", count(points.size()));
    return points;
}

QList<ChartDataPoint> FactorCharts::getVolatilityChartData(const Rows &rows)
{
    vantorel::logLine("Getting volatility chart data", "");
    vantorel::logLine("Historical data count: ", count(qsizetype(rows.size())));
    const QList<ChartDataPoint> points = seriesOf(rows, [](const FactorData &row) { return row.volatility; });
    // An empty series stays empty: the chart says there are no data rather than inventing some.
    if (points.isEmpty())
        vantorel::logLine("No volatility data available", "");
    vantorel::logLine("Volatility data points count: ", count(points.size()));
    return points;
}

QList<ChartDataPoint> FactorCharts::getFundingRateChartData(const Rows &rows)
{
    // The rate is scaled by 100, so a stored 0.0001 plots as 0.01, matching the chart's percent
    // label.
    return seriesOf(rows, [](const FactorData &row) { return row.fundingRate; }, 100);
}

QList<ChartDataPoint> FactorCharts::getRatioChartData(const QString &factorName, const Rows &rows)
{
    if (named(factorName, kAccountRatio))
        return seriesOf(rows, [](const FactorData &row) { return row.accountLongShortRatio; });
    if (named(factorName, kPositionRatio))
        return seriesOf(rows, [](const FactorData &row) { return row.positionLongShortRatio; });
    // Any other name gives an empty series, so ratioLineChart then has no points to draw.
    return {};
}

ChartSpec FactorCharts::factorBarChart(const QString &factorName, const Rows &rows)
{
    const ChartFill fill = ChartFill::topToBottom(Colors::withOpacity(Colors::primary(), 0.8),
                                                  Colors::withOpacity(Colors::primary(), 0.4));
    // The bar series is chosen by name inside getChartData, which is why volume and open interest
    // can share this one builder.
    return chartOf(ChartMark::bars(factorName, getChartData(factorName, rows), fill), formatValue);
}

ChartSpec FactorCharts::volatilityLineChart(const Rows &rows)
{
    return lineChart(QStringLiteral("波动率(%)"), Colors::warning(), getVolatilityChartData(rows), formatVolatilityValue);
}

ChartSpec FactorCharts::fundingRateLineChart(const Rows &rows)
{
    return lineChart(QStringLiteral("资金费率(%)"), Colors::primary(), getFundingRateChartData(rows),
                     formatPercentageValue);
}

ChartSpec FactorCharts::ratioLineChart(const QString &factorName, const Rows &rows)
{
    return lineChart(QStringLiteral("比率"), Colors::success(), getRatioChartData(factorName, rows), formatRatioValue);
}

// This accepts exactly the names in kFactorNames and does not consult chartFor's branches.
bool FactorCharts::hasChart(const QString &factorName)
{
    for (const char *name : kFactorNames)
        if (named(factorName, name))
            return true;
    return false;
}

// Both ratios share one line chart; getRatioChartData picks the field by name.
std::optional<ChartSpec> FactorCharts::chartFor(const QString &factorName, const Rows &rows)
{
    if (named(factorName, kVolume) || named(factorName, kOpenInterest))
        return factorBarChart(factorName, rows);
    if (named(factorName, kVolatility))
        return volatilityLineChart(rows);
    if (named(factorName, kFundingRate))
        return fundingRateLineChart(rows);
    if (named(factorName, kAccountRatio) || named(factorName, kPositionRatio))
        return ratioLineChart(factorName, rows);
    return std::nullopt;
}

QString FactorCharts::formatValue(double value)
{
    return QString::fromStdString(vantorel::formatCompactVolume(value, 1, vantorel::BelowThousand::whole));
}

QString FactorCharts::formatVolatilityValue(double value)
{
    return QString::asprintf("%.2f%%", value);
}

QString FactorCharts::formatPercentageValue(double value)
{
    // Four decimals because the values are small: a raw rate of 0.0001, scaled to 0.01, prints as
    // 0.0100%.
    return QString::asprintf("%.4f%%", value);
}

QString FactorCharts::formatRatioValue(double value)
{
    return QString::asprintf("%.3f", value);
}

QString FactorCharts::formatTimeLabel(const QDateTime &time)
{
    // toSecsSinceEpoch drops any milliseconds before the label is formed.
    return ChartTimeScale::label(time.toSecsSinceEpoch(), QTimeZone());
}
