/*
 * Builds a factor's result card: contentOf turns the result's figures into the card's texts and
 * colours, and chartOf gives either no chart or a slot that builds the chart later. The rows
 * arrive through a shared pointer that the slot's factory captures, so the factory can still read
 * them after the caller's copy is gone. The constructor passes both pieces to AnalysisResultCard
 * and keeps a copy of the result for result().
 */
#include "FactorResultCard.h"

#include "FactorCharts.h"
#include "kit/DesignSystem.h"
#include "kit/analysis/FigureText.h"
#include "kit/charts/ChartSlot.h"
#include "kit/charts/TimeSeriesChart.h"

using namespace DesignSystem;

namespace {

QWidget *chartOf(const FactorAnalysisResult &result, std::shared_ptr<const std::vector<FactorData>> rows)
{
    const QString name = QString::fromStdString(result.factorName);
    // The name is checked here so that chartFor, called later inside the factory, is reached only
    // for names that have a chart; the factory dereferences its result without a check.
    if (!FactorCharts::hasChart(name))
        return nullptr;
    // The factory captures the name and the shared rows by value, so nothing it reads belongs to
    // this call's stack.
    return new ChartSlot(FactorResultCard::kChartHeight, [name, rows = std::move(rows)]() -> QWidget * {
        return new TimeSeriesChart(*FactorCharts::chartFor(name, *rows));
    });
}

} // namespace

FactorResultCard::FactorResultCard(const FactorAnalysisResult &result, std::shared_ptr<const std::vector<FactorData>> rows,
                                   QWidget *parent)
    : AnalysisResultCard(contentOf(result), chartOf(result, std::move(rows)), parent), m_result(result)
{
}

QColor FactorResultCard::significanceColor(const QString &significance)
{
    // Labels must match exactly; any other label, including an empty one, gets the tertiary text
    // colour.
    if (significance == QStringLiteral("高度显著"))
        return Colors::success();
    if (significance == QStringLiteral("显著"))
        return Colors::primary();
    if (significance == QStringLiteral("边缘显著"))
        return Colors::warning();
    return Colors::textTertiary();
}

AnalysisResultCardContent FactorResultCard::contentOf(const FactorAnalysisResult &result)
{
    const QString significance = QString::fromStdString(result.significance);
    return {
        QString::fromStdString(result.factorName),
        significance,
        significanceColor(significance),
        figureText("%.4f", result.ic),
        // A value that is not a number is not at least zero.
        result.ic >= 0 ? Colors::success() : Colors::warning(),
        QStringLiteral("IC"),
        {{
            {QStringLiteral("IR"), figureText("%.3f", result.ir)},
            {QStringLiteral("IC-IR"), figureText("%.4f", result.icir)},
            {QStringLiteral("t值"), figureText("%.2f", result.tValue)},
            {QStringLiteral("夏普比"), figureText("%.3f", result.sharpeRatio)},
            {QStringLiteral("最大回撤"), figureText("%.2f%%", result.maxDrawdown * 100)},
            {QStringLiteral("p值"), figureText("%.3f", result.pValue)},
        }},
    };
}
