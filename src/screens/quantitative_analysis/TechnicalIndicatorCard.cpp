#include "TechnicalIndicatorCard.h"

#include "TechnicalCharts.h"
#include "kit/DesignSystem.h"
#include "kit/analysis/FigureText.h"
#include "kit/charts/ChartSlot.h"
#include "kit/charts/TimeSeriesChart.h"

using namespace DesignSystem;

namespace {

using Rows = std::shared_ptr<const std::vector<QuantitativeFactorData>>;

// The place of the chart; the chart itself is made when the place first comes into view.
QWidget *technicalChart(const TechnicalIndicatorResult &result, Rows rows)
{
    // The MACD chart's legend, gap, lines and histogram do not fit the standard 120 points:
    // its place is as tall as they need, so no part is cut or drawn over another.
    if (TechnicalCharts::isMacd(result))
        return new ChartSlot(TechnicalCharts::macdChartHeight(), [result, rows = std::move(rows)]() -> QWidget * {
            return TechnicalCharts::macdChart(result, *rows);
        });
    return new ChartSlot(TechnicalCharts::kStandardHeight, [result, rows = std::move(rows)]() -> QWidget * {
        return new TimeSeriesChart(TechnicalCharts::standardTechnicalChart(result, *rows));
    });
}

} // namespace

TechnicalIndicatorCard::TechnicalIndicatorCard(const TechnicalIndicatorResult &result, Rows rows, QWidget *parent)
    : AnalysisResultCard(contentOf(result), technicalChart(result, std::move(rows)), parent), m_result(result)
{
}

QColor TechnicalIndicatorCard::signalColor(const QString &signal)
{
    if (signal == QStringLiteral("强烈买入") || signal == QStringLiteral("买入"))
        return Colors::success();
    if (signal == QStringLiteral("持有"))
        return Colors::primary();
    if (signal == QStringLiteral("卖出") || signal == QStringLiteral("强烈卖出"))
        return Colors::warning();
    return Colors::textTertiary();
}

AnalysisResultCardContent TechnicalIndicatorCard::contentOf(const TechnicalIndicatorResult &result)
{
    const QString signal = QString::fromStdString(result.signal);
    return {
        QString::fromStdString(result.indicatorName),
        signal,
        signalColor(signal),
        figureText("%.4f", result.currentValue),
        // A value that is not a number is not at least zero.
        result.currentValue >= 0 ? Colors::success() : Colors::warning(),
        QStringLiteral("当前值"),
        {{
            {QStringLiteral("信号强度"), figureText("%.3f", result.signalStrength)},
            {QStringLiteral("准确率"), figureText("%.1f%%", result.accuracy * 100)},
            {QStringLiteral("趋势"), QString::fromStdString(result.trend)},
            {QStringLiteral("建议操作"), QString::fromStdString(result.recommendation)},
            {QStringLiteral("置信度"), figureText("%.1f%%", result.confidence * 100)},
            {QStringLiteral("风险等级"), QString::fromStdString(result.riskLevel)},
        }},
    };
}
