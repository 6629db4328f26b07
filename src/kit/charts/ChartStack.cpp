/*
 * Stacks charts top to bottom in fixed-height bands and paints one rounded fill and outline behind
 * them. addChart parents, sizes and places each chart. For time-series charts it also connects
 * plotAreaChanged to alignPlots. alignPlots gathers each laid-out plot area, takes the innermost
 * left and right edges and asks every chart for the extra room that brings its plot to them.
 * resizeEvent only re-places the bands, since heights never change once added.
 */
#include "ChartStack.h"

#include "kit/ContinuousCorners.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QPainter>

#include <cmath>

ChartStack::ChartStack(int spacing, QWidget *parent)
    : QWidget(parent), m_spacing(spacing), m_fill(Qt::transparent), m_outline(ChartStroke::solid(Qt::transparent, 0))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChartStack::addChart(QWidget *chart, int height)
{
    chart->setParent(this);
    chart->setFixedHeight(height);
    m_charts.append({chart, height});
    // A plot moves when its chart is laid out anew: the others follow.
    if (auto *timeSeries = qobject_cast<TimeSeriesChart *>(chart))
        connect(timeSeries->chart(), &QChart::plotAreaChanged, this, &ChartStack::alignPlots);
    // Placed before it shows, so it first appears in its own band under the earlier charts.
    placeCharts();
    chart->show();
    // The stack's size hint has grown by this band and a gap.
    updateGeometry();
}

void ChartStack::setFrame(const QColor &fill, double cornerRadius, const ChartStroke &outline)
{
    m_fill = fill;
    m_cornerRadius = cornerRadius;
    m_outline = outline;
    update();
}

int ChartStack::chartsHeight() const
{
    int height = 0;
    for (const Entry &entry : m_charts)
        height += entry.height;
    // Gaps sit only between charts. For example, three charts of 100 with spacing 8 give 300 + 2 ×
    // 8 = 316, and an empty stack gives 0 rather than a negative gap.
    return height + m_spacing * int(std::max<qsizetype>(m_charts.size() - 1, 0));
}

QSize ChartStack::sizeHint() const
{
    int width = 0;
    for (const Entry &entry : m_charts)
        width = std::max(width, entry.chart->sizeHint().width());
    return QSize(width, chartsHeight());
}

QSize ChartStack::minimumSizeHint() const
{
    int width = 0;
    for (const Entry &entry : m_charts)
        width = std::max(width, entry.chart->minimumSizeHint().width());
    return QSize(width, chartsHeight());
}

void ChartStack::placeCharts()
{
    int top = 0;
    for (const Entry &entry : std::as_const(m_charts)) {
        entry.chart->setGeometry(0, top, width(), entry.height);
        top += entry.height + m_spacing;
    }
}

void ChartStack::alignPlots()
{
    // Every chart is as wide as the stack, so their plots compare in their own coordinates:
    // each gets the room that makes its plot as narrow as the narrowest one's.
    QList<TimeSeriesChart *> charts;
    double left = 0;
    double right = 0;
    for (const Entry &entry : std::as_const(m_charts)) {
        auto *chart = qobject_cast<TimeSeriesChart *>(entry.chart);
        // Charts not yet laid out have no plot to align to and are left alone.
        if (!chart || chart->ownPlotArea().isEmpty())
            continue;
        const QRectF plot = chart->ownPlotArea();
        // The first chart seeds both edges. For example, plots spanning 40..300 and 55..290 give
        // left 55 and right 290, so the first chart gets 15 extra on the left and 10 on the right,
        // and the second gets 0 and 0.
        left = charts.isEmpty() ? plot.left() : std::max(left, plot.left());
        right = charts.isEmpty() ? plot.right() : std::min(right, plot.right());
        charts.append(chart);
    }
    for (TimeSeriesChart *chart : std::as_const(charts)) {
        const QRectF plot = chart->ownPlotArea();
        chart->setExtraPlotRoom(int(std::lround(left - plot.left())), int(std::lround(plot.right() - right)));
    }
}

void ChartStack::resizeEvent(QResizeEvent *)
{
    placeCharts();
}

void ChartStack::paintEvent(QPaintEvent *)
{
    if (m_charts.isEmpty())
        return;
    // Only the charts' own height is filled, so extra height given to the stack stays unpainted.
    const QRectF charts(0, 0, width(), chartsHeight());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawPath(continuousRoundedRect(charts, m_cornerRadius));
    if (m_outline.width > 0) {
        // Inside the fill's edge, so the whole stroke shows.
        const double inset = m_outline.width / 2;
        // For example, a width of 2 gives an inset of 1, and the corner radius shrinks by the same
        // 1 so the stroke follows the fill's curve.
        const QRectF edge = charts.adjusted(inset, inset, -inset, -inset);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(m_outline.pen(edge));
        painter.drawPath(continuousRoundedRect(edge, m_cornerRadius - inset));
    }
}
