/*
 * Turns one indicator result and the analysed rows into chart specs and widgets. placeSeries
 * aligns any series to the end of the rows. The MACD path builds a lines spec and a histogram spec
 * that share one time scale from macdTimeScale, then stacks them in a framed ChartStack under a
 * legend. Every other indicator gets one gradient line from getTechnicalChartData, which yields
 * points only for StochRSI. macdChartHeight measures the legend once and adds the fixed chart
 * heights, so a card's chart place can be sized before the chart exists.
 */
#include "TechnicalCharts.h"

#include "SafeIndex.h"
#include "analysis/TechnicalEngine.h"
#include "kit/DesignSystem.h"
#include "kit/analysis/FigureText.h"
#include "kit/charts/ChartColors.h"
#include "kit/charts/ChartLegendRow.h"
#include "kit/charts/ChartStack.h"
#include "kit/charts/ChartTimeScale.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace DesignSystem;

namespace {

using Rows = TechnicalCharts::Rows;

// Corner radius of the black frame around the two MACD charts.
constexpr double kFrameRadius = 8;
// The short histogram has room for three value labels.
constexpr int kHistogramValueMarks = 3;

const std::vector<double> &orNone(const std::optional<std::vector<double>> &series)
{
    // A function-local static, so the returned reference outlives the call. An absent series then
    // plots no points and counts as length zero.
    static const std::vector<double> none;
    return series ? *series : none;
}

QList<ChartLegendItem> legendItems()
{
    // Line swatches (12×2) for the two lines and a square swatch (8×8) for the bars. macdChart and
    // macdChartHeight both use this list, so the measured legend height matches the legend shown.
    return {{ChartColors::orange(), QSizeF(12, 2), QStringLiteral("MACD")},
            {ChartColors::blue(), QSizeF(12, 2), QStringLiteral("Signal")},
            {ChartColors::green(), QSizeF(8, 8), QStringLiteral("Histogram")}};
}

ChartMark zeroRule()
{
    // A dashed line at value 0 in half-opacity gray; both MACD charts add it, so it appears at the
    // same level in each.
    return ChartMark::rule(QStringLiteral("Zero"), 0,
                           ChartStroke::dashed(Colors::withOpacity(ChartColors::gray(), 0.5), 0.5, {2}));
}

// Both MACD charts: dashed grid lines, four-decimal gray value labels at the trailing edge,
// transparent so the frame's black shows.
ChartSpec macdChartBase()
{
    ChartSpec spec;
    const ChartStroke grid = ChartStroke::dashed(Colors::withOpacity(ChartColors::gray(), 0.2), 0.5, {2});
    spec.timeAxis.gridLine = grid;
    spec.timeAxis.labelColor = ChartColors::gray();
    spec.valueAxis.gridLine = grid;
    spec.valueAxis.labelColor = ChartColors::gray();
    // The value labels of both MACD charts go through formatMacdValue, four decimals.
    spec.valueAxis.format = TechnicalCharts::formatMacdValue;
    return spec;
}

// One time range for the lines and the histogram, with room for the bars at both ends, so
// that every line point stands over the bar of its time.
ChartTimeScale macdTimeScale(const TechnicalIndicatorResult &result, const Rows &rows)
{
    // Every series ends at the last bar, so the longest one reaches back furthest.
    size_t longest = 0;
    // All three series count, because any of them may be missing or shorter than the others.
    for (const std::optional<std::vector<double>> *series : {&result.macdLine, &result.signalLine, &result.histogram})
        longest = std::max(longest, orNone(*series).size());
    QList<qint64> times;
    // The first bar is N − min(longest, N). For example, 500 rows and a longest series of 466 give
    // bars 34 to 499; a series longer than the rows starts at bar 0. With no rows the list stays
    // empty.
    for (size_t bar = rows.size() - std::min(longest, rows.size()); bar < rows.size(); ++bar)
        times.append(rows[bar].timestamp);
    return ChartTimeScale::fit(times, true);
}

} // namespace

bool TechnicalCharts::isMacd(const TechnicalIndicatorResult &result)
{
    // An exact byte comparison: "macd" or "MACD " does not match.
    return result.indicatorName == vantorel::technical::kMACD;
}

QList<TechnicalChartDataPoint> TechnicalCharts::placeSeries(const std::vector<double> &series, const Rows &rows)
{
    // Bar j holds element j - (N - L); bars before the series' start hold none, and elements
    // that would stand before bar 0 are never looked up.
    QList<TechnicalChartDataPoint> points;
    // Negative when the series is longer than the rows. For example, N = 3 and L = 5 give start =
    // −2: bars 0 to 2 take elements 2 to 4, and elements 0 and 1 are skipped. For N = 5 and L = 3,
    // start = 2 and bars 2 to 4 take elements 0 to 2.
    const std::ptrdiff_t start = std::ptrdiff_t(rows.size()) - std::ptrdiff_t(series.size());
    for (std::ptrdiff_t bar = std::max<std::ptrdiff_t>(start, 0); bar < std::ptrdiff_t(rows.size()); ++bar) {
        // Over this loop the index runs from max(0, −start) to L − 1.
        if (const std::optional<double> value = vantorel::safe(series, bar - start))
            points.append({rows[size_t(bar)].timestamp, *value});
    }
    return points;
}

QList<TechnicalChartDataPoint> TechnicalCharts::getTechnicalChartData(const TechnicalIndicatorResult &result,
                                                                      const Rows &rows)
{
    // Only StochRSI gets points; any other name that is not MACD draws an empty line.
    if (result.indicatorName != vantorel::technical::kStochRSI)
        return {};
    return placeSeries(result.historicalValues, rows);
}

ChartSpec TechnicalCharts::macdLinesChart(const TechnicalIndicatorResult &result, const Rows &rows)
{
    ChartSpec spec = macdChartBase();
    // Only the histogram below shows times. Both charts share one scale, so their points line up
    // without a second axis.
    spec.timeAxis.visible = false;
    spec.timeAxis.scale = macdTimeScale(result, rows);
    spec.marks = {
        ChartMark::line(QStringLiteral("MACD"), placeSeries(orNone(result.macdLine), rows),
                        ChartStroke::solid(ChartColors::orange(), 1.5)),
        ChartMark::line(QStringLiteral("信号线"), placeSeries(orNone(result.signalLine), rows),
                        ChartStroke::solid(ChartColors::blue(), 1.5)),
        zeroRule(),
    };
    return spec;
}

ChartSpec TechnicalCharts::macdHistogramChart(const TechnicalIndicatorResult &result, const Rows &rows)
{
    ChartSpec spec = macdChartBase();
    spec.timeAxis.scale = macdTimeScale(result, rows);
    spec.valueAxis.desiredMarkCount = kHistogramValueMarks;
    spec.marks = {
        ChartMark::signedBars(QStringLiteral("柱状图"), placeSeries(orNone(result.histogram), rows),
                              ChartFill::solid(Colors::withOpacity(ChartColors::green(), 0.8)),
                              ChartFill::solid(Colors::withOpacity(ChartColors::red(), 0.8))),
        zeroRule(),
    };
    return spec;
}

ChartSpec TechnicalCharts::standardTechnicalChart(const TechnicalIndicatorResult &result, const Rows &rows)
{
    ChartSpec spec;
    // The line is named after the indicator and drawn 2 wide, fading from 80% to 40% primary along
    // the time axis.
    spec.marks = {ChartMark::line(QString::fromStdString(result.indicatorName), getTechnicalChartData(result, rows),
                                  ChartStroke::gradient(ChartFill::leadingToTrailing(
                                                            Colors::withOpacity(Colors::primary(), 0.8),
                                                            Colors::withOpacity(Colors::primary(), 0.4)),
                                                        2))};
    spec.valueAxis.format = formatValue;
    spec.background = Colors::surface();
    spec.cornerRadius = CornerRadius::sm;
    return spec;
}

QString TechnicalCharts::macdLegendText(const TechnicalIndicatorResult &result)
{
    return QStringLiteral("MACD: ") + figureText("%.4f", result.currentValue);
}

QWidget *TechnicalCharts::macdChart(const TechnicalIndicatorResult &result, const Rows &rows)
{
    auto *chart = new QWidget;
    chart->setObjectName(QStringLiteral("macdChart"));
    auto *layout = new QVBoxLayout(chart);
    layout->setContentsMargins(0, 0, 0, 0);
    // The same gap macdChartHeight adds between the legend and the chart body.
    layout->setSpacing(kLegendGap);
    auto *legend = new ChartLegendRow(legendItems());
    legend->setObjectName(QStringLiteral("macdLegend"));
    legend->setTrailingText(macdLegendText(result));
    layout->addWidget(legend);

    auto *body = new ChartStack(0);
    body->setObjectName(QStringLiteral("macdChartBody"));
    body->setFrame(ChartColors::black(), kFrameRadius,
                   ChartStroke::solid(Colors::withOpacity(ChartColors::gray(), 0.3), 1));
    auto *lines = new TimeSeriesChart(macdLinesChart(result, rows));
    lines->setObjectName(QStringLiteral("macdLinesChart"));
    auto *histogram = new TimeSeriesChart(macdHistogramChart(result, rows));
    histogram->setObjectName(QStringLiteral("macdHistogramChart"));
    // Lines on top at 120, histogram below at 80; these heights are also summed in
    // macdChartHeight.
    body->addChart(lines, kLinesHeight);
    body->addChart(histogram, kHistogramHeight);
    layout->addWidget(body);
    return chart;
}

int TechnicalCharts::macdChartHeight()
{
    // Measured from a throwaway legend on the first call, which must therefore run on the main
    // thread. The result is kept for every later call.
    static const int height = ChartLegendRow(legendItems()).sizeHint().height() + kLegendGap + kLinesHeight
                              + kHistogramHeight;
    return height;
}

QString TechnicalCharts::formatTimeLabel(const QDateTime &time)
{
    // Uses ChartTimeScale's own labeler, so this text reads like the axis labels.
    return ChartTimeScale::label(time.toSecsSinceEpoch(), QTimeZone());
}

QString TechnicalCharts::formatValue(double value)
{
    // Three decimals for the standard chart's axis.
    return QString::asprintf("%.3f", value);
}

QString TechnicalCharts::formatMacdValue(double value)
{
    // Four decimals, as in the MACD legend text.
    return QString::asprintf("%.4f", value);
}
