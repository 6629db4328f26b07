/*
 * Builds a fixed chart from a ChartSpec. The constructor keeps each mark's finite, plottable
 * points and fits a time scale and a value scale over them. It then makes two category axes from
 * the scales' marks, and one or more Qt Charts series per mark, each attached to both axes. Lines
 * and rules with a gradient fill are recorded so that followPlotArea, run on each plot-area change
 * and resize, can stretch their pens over the pixels they span and centre the empty label. Scales
 * are fitted before axes and series are built, since both read them.
 */
#include "TimeSeriesChart.h"

#include "kit/ContinuousCorners.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QSet>
#include <QStackedBarSeries>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

const QString TimeSeriesChart::kEmptyText = QStringLiteral("暂无数据");

namespace {

// Share of a slot that a bar fills.
constexpr double kBarWidth = 0.6;
// Returned by sizeHint and minimumSizeHint; the expanding horizontal policy lets the chart grow
// wider than these.
constexpr QSize kPreferredSize(320, 120);
constexpr QSize kSmallestSize(80, 40);

// Half a label above the top mark and below the bottom one, and a pixel to spare: an axis
// drops a label that does not fit inside the chart.
QMargins labelRoom()
{
    // For a caption font 13 pixels high: 13 / 2 = 6.5, rounded up to 7, plus 1 gives 8 pixels
    // above and 8 below the plot.
    const int half = int(std::ceil(QFontMetricsF(SystemTextStyles::caption2()).height() / 2)) + 1;
    return QMargins(0, half, 0, half);
}

// A NaN or infinite value, or a timestamp the time scale cannot place, drops the point from every
// scale, series and emptiness test.
bool isDrawable(const ChartDataPoint &point)
{
    return std::isfinite(point.value) && ChartTimeScale::isPlottable(point.timestamp);
}

// A category axis shows one label per text; marks that read alike get distinct texts that
// print the same.
QString distinctLabel(const QString &label, QSet<QString> &used)
{
    // Each repeat of a text gets one more appended character: three marks all reading "Mon" become
    // "Mon", then "Mon" plus one character, then plus two.
    QString text = label;
    while (used.contains(text))
        text.append(QChar(0x200B));
    used.insert(text);
    return text;
}

QCategoryAxis *makeAxis(const QList<ChartAxisMark> &marks, double lower, double upper)
{
    auto *axis = new QCategoryAxis;
    // Labels sit on their mark's position rather than centred between two category bounds.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Starting at the first mark keeps the axis from drawing a grid line where no mark is.
    axis->setStartValue(marks.isEmpty() ? lower : marks.front().position);
    QSet<QString> used;
    for (const ChartAxisMark &mark : marks)
        axis->append(distinctLabel(mark.label, used), mark.position);
    // The range is set after the categories, so the axis spans the scale's bounds even where no
    // mark reaches them.
    axis->setRange(lower, upper);
    return axis;
}

void styleAxis(QAbstractAxis *axis, bool visible, bool hasMarks, const ChartStroke &gridLine, const QColor &labelColor)
{
    axis->setLineVisible(false);
    axis->setGridLinePen(gridLine.pen());
    // Without marks there is nothing to draw a grid at, so grid lines are hidden rather than drawn
    // at the start value alone.
    axis->setGridLineVisible(hasMarks);
    axis->setMinorGridLineVisible(false);
    axis->setShadesVisible(false);
    axis->setLabelsFont(SystemTextStyles::caption2());
    axis->setLabelsColor(labelColor);
    // Labels keep their full text; labelRoom gives the vertical room they need.
    axis->setTruncateLabels(false);
    axis->setVisible(visible);
}

} // namespace

TimeSeriesChart::TimeSeriesChart(ChartSpec spec, QWidget *parent) : QChartView(new QChart, parent), m_spec(std::move(spec))
{
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::NoBrush);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setInteractive(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    QChart *chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Margins from the spec win; otherwise the plot leaves half a caption line above and below for
    // the value labels.
    m_margins = m_spec.margins.value_or(labelRoom());
    chart->setMargins(m_margins);
    // The chart's own background has circular corners: drawBackground lays the rounded surface.
    chart->setBackgroundVisible(false);
    chart->setDropShadowEnabled(false);

    QList<qint64> times;
    QList<double> values;
    bool withBars = false;
    // m_empty starts true, and any mark with one drawable point clears it; m_plotted gets one list
    // per spec mark, in spec order, even when empty, so buildMarks can index it alongside
    // m_spec.marks.
    for (const ChartMark &mark : m_spec.marks) {
        QList<ChartDataPoint> drawable;
        for (const ChartDataPoint &point : mark.points)
            if (isDrawable(point))
                drawable.append(point);
        for (const ChartDataPoint &point : drawable) {
            times.append(point.timestamp);
            values.append(point.value);
        }
        // A rule has no points but its value still widens the value scale, so the rule stays
        // inside the plot.
        if (mark.kind == ChartMark::Kind::rule)
            values.append(mark.ruleValue);
        // Bars and areas stand on zero.
        if (!drawable.isEmpty() && (mark.kind == ChartMark::Kind::bars || mark.kind == ChartMark::Kind::lineOverArea))
            values.append(0);
        withBars = withBars || mark.kind == ChartMark::Kind::bars;
        m_empty = m_empty && drawable.isEmpty();
        m_plotted.append(drawable);
    }
    // A time scale given in the spec is used as is; only otherwise is one fitted to the drawable
    // timestamps.
    m_timeScale = m_spec.timeAxis.scale ? *m_spec.timeAxis.scale : ChartTimeScale::fit(times, withBars);
    m_valueScale = ChartValueScale::fit(values, m_spec.valueAxis.desiredMarkCount, m_spec.valueAxis.includesZero);

    buildAxes();
    buildMarks();

    // A child of the viewport, so it draws over the chart; it stays hidden unless the chart is
    // empty, and followPlotArea moves it.
    m_emptyLabel = new TextLabel(kEmptyText, Typography::caption(), Colors::textTertiary(), viewport());
    m_emptyLabel->setObjectName(QStringLiteral("chartEmptyText"));
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabel->adjustSize();
    m_emptyLabel->setVisible(m_empty);

    // Gradient pens and the empty label depend on plot geometry, which only exists once the chart
    // has laid itself out.
    connect(chart, &QChart::plotAreaChanged, this, &TimeSeriesChart::followPlotArea);
}

void TimeSeriesChart::buildAxes()
{
    QChart *chart = this->chart();
    const ChartTimeAxis &time = m_spec.timeAxis;
    const QList<ChartAxisMark> timeMarks = m_timeScale.marks(time.desiredMarkCount, time.zone);
    // The time axis goes at the bottom and the value axis at the right; grid lines show only for
    // an axis whose scale produced marks.
    m_timeAxis = makeAxis(timeMarks, m_timeScale.lowerBound(), m_timeScale.upperBound());
    chart->addAxis(m_timeAxis, Qt::AlignBottom);
    styleAxis(m_timeAxis, time.visible, !timeMarks.isEmpty(), time.gridLine, time.labelColor);

    const ChartValueAxis &value = m_spec.valueAxis;
    const QList<ChartAxisMark> valueMarks = m_valueScale.marks(value.format);
    m_valueAxis = makeAxis(valueMarks, m_valueScale.lowerBound(), m_valueScale.upperBound());
    chart->addAxis(m_valueAxis, Qt::AlignRight);
    styleAxis(m_valueAxis, value.visible, !valueMarks.isEmpty(), value.gridLine, value.labelColor);
}

void TimeSeriesChart::buildMarks()
{
    // The index i is shared with m_plotted, which holds the same mark's drawable points.
    for (qsizetype i = 0; i < m_spec.marks.size(); ++i) {
        const ChartMark &mark = m_spec.marks[i];
        switch (mark.kind) {
        case ChartMark::Kind::bars:
            addBars(mark, m_plotted[i]);
            break;
        case ChartMark::Kind::line:
            addLine(mark, m_plotted[i]);
            break;
        case ChartMark::Kind::lineOverArea:
            // The area is added before its line, so the line series joins the chart after the
            // area.
            addArea(mark, m_plotted[i]);
            addLine(mark, m_plotted[i]);
            break;
        case ChartMark::Kind::rule:
            addRule(mark);
            break;
        }
    }
}

void TimeSeriesChart::attach(QAbstractSeries *series)
{
    // The series must be in the chart before attachAxis can bind it to the chart's axes.
    chart()->addSeries(series);
    series->attachAxis(m_timeAxis);
    series->attachAxis(m_valueAxis);
}

void TimeSeriesChart::addBars(const ChartMark &mark, const QList<ChartDataPoint> &points)
{
    // A bar series stands its bars at whole positions: one value per slot, empty slots at zero.
    const int slotCount = m_timeScale.isEmpty() ? 0 : m_timeScale.slotCount();
    // Example: three slots, 5 in slot 0 and -2 in slot 2 give nonNegative [5, 0, 0] and negative
    // [0, 0, -2].
    QList<qreal> nonNegative(slotCount, 0.0);
    QList<qreal> negative(slotCount, 0.0);
    for (const ChartDataPoint &point : points) {
        const int slot = m_timeScale.slot(point.timestamp);
        // Both lists are written for each point, so a later point in the same slot replaces an
        // earlier one entirely.
        nonNegative[slot] = point.value >= 0 ? point.value : 0.0;
        negative[slot] = point.value < 0 ? point.value : 0.0;
    }
    QAbstractBarSeries *series = nullptr;
    // With a negative fill the two lists stack as separate sets, so negative bars can take their
    // own brush; without one they merge into a single set, [5, 0, -2] in the example.
    if (mark.negativeFill) {
        series = new QStackedBarSeries;
        auto *up = new QBarSet(mark.name);
        up->append(nonNegative);
        auto *down = new QBarSet(mark.name);
        down->append(negative);
        series->append({up, down});
    } else {
        auto *set = new QBarSet(mark.name);
        for (int slot = 0; slot < slotCount; ++slot)
            set->append(nonNegative[slot] + negative[slot]);
        series = new QBarSeries;
        series->append(set);
    }
    series->setName(mark.name);
    series->setBarWidth(kBarWidth);
    attach(series);
    // After adding: the chart's theme dresses a series as it joins.
    const QList<QBarSet *> sets = series->barSets();
    for (qsizetype i = 0; i < sets.size(); ++i) {
        sets[i]->setPen(Qt::NoPen);
        // Index 1 exists only in the stacked case, where negativeFill is set.
        sets[i]->setBrush((i == 1 ? *mark.negativeFill : mark.fill).brushForEachShape());
    }
}

QLineSeries *TimeSeriesChart::addStrokedLine(const ChartMark &mark, const QList<QPointF> &positions)
{
    auto *series = new QLineSeries;
    series->setName(mark.name);
    series->append(positions);
    attach(series);
    series->setPointsVisible(false);
    // The plain pen stays whenever no gradient is recorded below.
    series->setPen(mark.stroke.pen());
    // The bounds track the extreme x and y over all points, not just the endpoints, so the
    // gradient covers the whole line.
    if (mark.stroke.fill.direction != ChartFill::Direction::none && !positions.isEmpty()) {
        GradientStroke line{series, mark.stroke, positions.front().x(), positions.front().x(), positions.front().y(),
                            positions.front().y()};
        for (const QPointF &position : positions) {
            line.firstPosition = std::min(line.firstPosition, position.x());
            line.lastPosition = std::max(line.lastPosition, position.x());
            line.lowestValue = std::min(line.lowestValue, position.y());
            line.highestValue = std::max(line.highestValue, position.y());
        }
        m_gradientStrokes.append(line);
    }
    return series;
}

void TimeSeriesChart::addLine(const ChartMark &mark, const QList<ChartDataPoint> &points)
{
    QList<QPointF> positions;
    positions.reserve(points.size());
    for (const ChartDataPoint &point : points)
        positions.append({m_timeScale.position(point.timestamp), point.value});
    addStrokedLine(mark, positions);
}

void TimeSeriesChart::addArea(const ChartMark &mark, const QList<ChartDataPoint> &points)
{
    auto *upper = new QLineSeries;
    auto *lower = new QLineSeries;
    for (const ChartDataPoint &point : points)
        upper->append(m_timeScale.position(point.timestamp), point.value);
    if (!points.isEmpty()) {
        // The area closes along zero under the first and the last point.
        lower->append(m_timeScale.position(points.front().timestamp), 0);
        lower->append(m_timeScale.position(points.back().timestamp), 0);
    }
    auto *series = new QAreaSeries(upper, lower);
    // QObject children of the area series, so they are deleted with it.
    upper->setParent(series);
    lower->setParent(series);
    series->setName(mark.name);
    attach(series);
    series->setPen(Qt::NoPen);
    series->setBrush(mark.fill.brushForEachShape());
}

void TimeSeriesChart::addRule(const ChartMark &mark)
{
    // A non-finite rule value draws nothing.
    if (!std::isfinite(mark.ruleValue))
        return;
    // The rule runs the full width of the time range, from its lower to its upper bound.
    addStrokedLine(mark, {{m_timeScale.lowerBound(), mark.ruleValue}, {m_timeScale.upperBound(), mark.ruleValue}});
}

void TimeSeriesChart::followPlotArea()
{
    const QRectF plot = chart()->plotArea();
    const double timeSpan = m_timeScale.upperBound() - m_timeScale.lowerBound();
    const double valueSpan = m_valueScale.upperBound() - m_valueScale.lowerBound();
    // Series draw in the plot's own coordinates, its top-left corner at the origin.
    for (const GradientStroke &line : std::as_const(m_gradientStrokes)) {
        // Example: time range 0 to 100 on a 200-pixel plot puts a line from 20 to 80 at 40 to 160;
        // value range 0 to 10 on a 100-pixel plot puts highest 8 at 20 and lowest 2 at 80.
        const double left = (line.firstPosition - m_timeScale.lowerBound()) / timeSpan * plot.width();
        const double right = (line.lastPosition - m_timeScale.lowerBound()) / timeSpan * plot.width();
        const double top = (m_valueScale.upperBound() - line.highestValue) / valueSpan * plot.height();
        const double bottom = (m_valueScale.upperBound() - line.lowestValue) / valueSpan * plot.height();
        line.series->setPen(line.stroke.pen(QRectF(QPointF(left, top), QPointF(right, bottom))));
    }
    if (m_empty) {
        // The plot centre is in chart coordinates; mapping through the scene gives a point in view
        // coordinates, where the label lives.
        const QPoint centre = mapFromScene(chart()->mapToScene(plot.center()));
        m_emptyLabel->move(centre - QPoint(m_emptyLabel->width() / 2, m_emptyLabel->height() / 2));
    }
}

void TimeSeriesChart::drawBackground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawBackground(painter, rect);
    // A fully transparent background is skipped rather than painted.
    if (m_spec.background.alpha() == 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The rounded fill covers the whole chart geometry, axes included, not just the plot.
    painter->fillPath(continuousRoundedRect(chart()->geometry(), m_spec.cornerRadius), m_spec.background);
    painter->restore();
}

void TimeSeriesChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    followPlotArea();
}

void TimeSeriesChart::setExtraPlotRoom(int left, int right)
{
    // Unchanged values return early, avoiding another chart layout.
    if (left == m_extraLeft && right == m_extraRight)
        return;
    m_extraLeft = left;
    m_extraRight = right;
    // The extra room is added to the base margins each time, never to the current ones, so
    // repeated calls do not accumulate.
    chart()->setMargins(m_margins + QMargins(left, 0, right, 0));
}

QRectF TimeSeriesChart::ownPlotArea() const
{
    // Widens the laid-out plot back by the added room: a plot from 100 to 300 with 20 and 10 extra
    // gives 80 to 310.
    return chart()->plotArea().adjusted(-m_extraLeft, 0, m_extraRight, 0);
}

QSize TimeSeriesChart::sizeHint() const
{
    return kPreferredSize;
}

QSize TimeSeriesChart::minimumSizeHint() const
{
    return kSmallestSize;
}
