#include "ChartSamples.h"

#include "analysis/TechnicalEngine.h"
#include "kit/DesignSystem.h"
#include "kit/charts/ChartColors.h"
#include "kit/charts/ChartLegendRow.h"
#include "kit/charts/ChartStack.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QVBoxLayout>

#include <cmath>

using namespace DesignSystem;

namespace {

// The close time of the first row (2024-06-10 03:59:59 UTC) and the row interval.
constexpr qint64 kFirstCloseTime = 1717991999;
constexpr qint64 kFourHours = 4 * 3600;
constexpr int kLinesHeight = 120;
constexpr int kHistogramHeight = 80;
constexpr int kLegendGap = 8;
constexpr double kFrameRadius = 8;

qint64 rowTime(int row)
{
    return kFirstCloseTime + row * kFourHours;
}

// A wavy price around 65 000.
double closePrice(int row)
{
    return 65000 * std::exp(0.03 * std::sin(row / 9.0) + 0.02 * std::sin(row / 23.0) + 0.01 * std::sin(row / 3.7));
}

// The points of a series that ends at the last of `rows` rows.
QList<ChartPoint> endingAtLastRow(const std::vector<double> &series, int rows)
{
    QList<ChartPoint> points;
    const qsizetype offset = rows - qsizetype(series.size());
    for (qsizetype k = 0; k < qsizetype(series.size()); ++k)
        if (offset + k >= 0)
            points.append({rowTime(int(offset + k)), series[size_t(k)]});
    return points;
}

QString withSuffix(double value)
{
    if (value >= 1e9)
        return QString::asprintf("%.1fB", value / 1e9);
    if (value >= 1e6)
        return QString::asprintf("%.1fM", value / 1e6);
    if (value >= 1e3)
        return QString::asprintf("%.1fK", value / 1e3);
    return QString::asprintf("%.0f", value);
}

// A factor chart: both axes shown, labels in the secondary text colour, on a rounded surface.
ChartSpec factorChart(ChartMark mark, ChartValueScale::Formatter format)
{
    ChartSpec spec;
    spec.marks = {std::move(mark)};
    spec.valueAxis.format = std::move(format);
    spec.background = Colors::surface();
    spec.cornerRadius = CornerRadius::sm;
    return spec;
}

ChartSpec lineOverAreaChart(const QString &name, const QColor &color, QList<ChartPoint> points,
                            ChartValueScale::Formatter format)
{
    return factorChart(ChartMark::lineOverArea(name, std::move(points),
                                               ChartStroke::gradient(ChartFill::leadingToTrailing(
                                                                         Colors::withOpacity(color, 0.8),
                                                                         Colors::withOpacity(color, 0.4)),
                                                                     2),
                                               ChartFill::topToBottom(Colors::withOpacity(color, 0.2),
                                                                      Colors::withOpacity(color, 0.05))),
                       std::move(format));
}

ChartMark zeroRule()
{
    return ChartMark::rule(QStringLiteral("Zero"), 0, ChartStroke::dashed(Colors::withOpacity(ChartColors::gray(), 0.5), 0.5, {2}));
}

// The axes of both MACD charts: dashed grid lines, four-decimal gray labels, transparent so
// that the stack's black frame shows.
ChartSpec macdChartBase()
{
    ChartSpec spec;
    const ChartStroke grid = ChartStroke::dashed(Colors::withOpacity(ChartColors::gray(), 0.2), 0.5, {2});
    spec.timeAxis.gridLine = grid;
    spec.timeAxis.labelColor = ChartColors::gray();
    spec.valueAxis.gridLine = grid;
    spec.valueAxis.labelColor = ChartColors::gray();
    spec.valueAxis.format = [](double value) { return QString::asprintf("%.4f", value); };
    return spec;
}

} // namespace

namespace ChartSamples {

QList<ChartSpec> factorCharts(int rows)
{
    QList<ChartPoint> volume, openInterest, volatility, funding, accountRatio, positionRatio;
    for (int row = 0; row < rows; ++row) {
        const qint64 time = rowTime(row);
        volume.append({time, 2e6 * (1.6 + std::sin(row / 5.0) + 0.5 * std::cos(row / 1.7))});
        if (row % 9 != 4)
            openInterest.append({time, 8e7 + 5e6 * std::sin(row / 17.0)});
        volatility.append({time, 1.5 + 1.2 * std::abs(std::sin(row / 11.0))});
        funding.append({time, 100 * 0.0001 * std::sin(row / 13.0)});
        accountRatio.append({time, 1.2 + 0.3 * std::sin(row / 15.0)});
        positionRatio.append({time, 0.9 + 0.2 * std::cos(row / 12.0)});
    }
    const ChartFill barFill = ChartFill::topToBottom(Colors::withOpacity(Colors::primary(), 0.8),
                                                     Colors::withOpacity(Colors::primary(), 0.4));
    const auto ratio = [](double value) { return QString::asprintf("%.3f", value); };
    return {
        factorChart(ChartMark::bars(QStringLiteral("成交量"), volume, barFill), withSuffix),
        factorChart(ChartMark::bars(QStringLiteral("持仓量"), openInterest, barFill), withSuffix),
        lineOverAreaChart(QStringLiteral("波动率(%)"), Colors::warning(), volatility,
                          [](double value) { return QString::asprintf("%.2f%%", value); }),
        lineOverAreaChart(QStringLiteral("资金费率(%)"), Colors::primary(), funding,
                          [](double value) { return QString::asprintf("%.4f%%", value); }),
        lineOverAreaChart(QStringLiteral("比率"), Colors::success(), accountRatio, ratio),
        lineOverAreaChart(QStringLiteral("比率"), Colors::success(), positionRatio, ratio),
    };
}

ChartSpec standardIndicatorChart(int rows)
{
    std::vector<double> prices;
    for (int row = 0; row < rows; ++row)
        prices.push_back(closePrice(row));
    const TechnicalIndicatorResult result = vantorel::technical::calculateStochRSI(prices);
    ChartSpec spec;
    spec.marks = {ChartMark::line(QStringLiteral("StochRSI"), endingAtLastRow(result.historicalValues, rows),
                                  ChartStroke::gradient(ChartFill::leadingToTrailing(
                                                            Colors::withOpacity(Colors::primary(), 0.8),
                                                            Colors::withOpacity(Colors::primary(), 0.4)),
                                                        2))};
    spec.valueAxis.format = [](double value) { return QString::asprintf("%.3f", value); };
    spec.background = Colors::surface();
    spec.cornerRadius = CornerRadius::sm;
    return spec;
}

MacdCharts macdCharts(int rows)
{
    std::vector<double> prices;
    for (int row = 0; row < rows; ++row)
        prices.push_back(closePrice(row));
    const TechnicalIndicatorResult result = vantorel::technical::calculateMACD(prices);
    const std::vector<double> none;

    MacdCharts charts;
    charts.currentValue = result.currentValue;
    charts.lines = macdChartBase();
    charts.lines.timeAxis.visible = false;
    charts.lines.marks = {
        ChartMark::line(QStringLiteral("MACD"), endingAtLastRow(result.macdLine.value_or(none), rows),
                        ChartStroke::solid(ChartColors::orange(), 1.5)),
        ChartMark::line(QStringLiteral("信号线"), endingAtLastRow(result.signalLine.value_or(none), rows),
                        ChartStroke::solid(ChartColors::blue(), 1.5)),
        zeroRule(),
    };
    charts.histogram = macdChartBase();
    // Room for three labels in the short chart.
    charts.histogram.valueAxis.desiredMarkCount = 3;
    charts.histogram.marks = {
        ChartMark::signedBars(QStringLiteral("柱状图"), endingAtLastRow(result.histogram.value_or(none), rows),
                              ChartFill::solid(Colors::withOpacity(ChartColors::green(), 0.8)),
                              ChartFill::solid(Colors::withOpacity(ChartColors::red(), 0.8))),
        zeroRule(),
    };
    return charts;
}

QWidget *macdChart(const MacdCharts &charts, QWidget *parent)
{
    auto *chart = new QWidget(parent);
    auto *layout = new QVBoxLayout(chart);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLegendGap);
    auto *legend = new ChartLegendRow({{ChartColors::orange(), QSizeF(12, 2), QStringLiteral("MACD")},
                                       {ChartColors::blue(), QSizeF(12, 2), QStringLiteral("Signal")},
                                       {ChartColors::green(), QSizeF(8, 8), QStringLiteral("Histogram")}});
    legend->setTrailingText(QString::asprintf("MACD: %.4f", charts.currentValue));
    layout->addWidget(legend);
    auto *stack = new ChartStack(0);
    stack->setFrame(ChartColors::black(), kFrameRadius,
                    ChartStroke::solid(Colors::withOpacity(ChartColors::gray(), 0.3), 1));
    stack->addChart(new TimeSeriesChart(charts.lines), kLinesHeight);
    stack->addChart(new TimeSeriesChart(charts.histogram), kHistogramHeight);
    layout->addWidget(stack);
    return chart;
}

} // namespace ChartSamples
