/*
 * Tests `TimeSeriesChart`, which turns the marks of a `ChartSpec` into QtCharts series on two
 * `QCategoryAxis` axes, one for time along the bottom and one for values on the right. The helpers
 * build hourly points from `kStart`, wrap marks in a spec and read back axes, labels and bar
 * values. The tests cover the series each mark becomes and their order, bar slots and fills, line
 * and rule pens, how an area closes, a gradient stroke that follows the plot width, and the labels
 * of both axes. They also cover axis visibility, the empty-chart text, and painting on the
 * offscreen platform. Line x values are slot indices, and time labels and formatted values sit on
 * those slots.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QtTest>

#include <limits>
#include <memory>

using namespace DesignSystem;

// These declarations let `ChartMark` and `ChartStroke` serve as columns of the data-driven tests.
Q_DECLARE_METATYPE(ChartMark)
Q_DECLARE_METATYPE(ChartStroke)

namespace {

// Points are stamped in epoch seconds: `values[i]` lands at `kStart + i * kHour`.
constexpr qint64 kStart = 1'700'000'000;
constexpr qint64 kHour = 3600;

// `hourly({5, 7})` gives `{kStart, 5}` and `{kStart + 3600, 7}`.
QList<ChartDataPoint> hourly(const QList<double> &values)
{
    QList<ChartDataPoint> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({kStart + i * kHour, values[i]});
    return points;
}

ChartSpec specOf(QList<ChartMark> marks)
{
    ChartSpec spec;
    spec.marks = std::move(marks);
    return spec;
}

const ChartFill &barFill()
{
    static const ChartFill fill = ChartFill::topToBottom(Colors::withOpacity(Colors::primary(), 0.8),
                                                        Colors::withOpacity(Colors::primary(), 0.4));
    return fill;
}

QCategoryAxis *axisOf(const TimeSeriesChart &chart, Qt::Orientation orientation)
{
    // Takes the first axis of that orientation. `value(0)` gives null if there is none, and
    // `qobject_cast` gives null if it is not a category axis.
    return qobject_cast<QCategoryAxis *>(chart.chart()->axes(orientation).value(0));
}

QStringList labelsOf(QCategoryAxis *axis)
{
    return axis->categoriesLabels();
}

QList<qreal> valuesOf(const QBarSet *set)
{
    QList<qreal> values;
    for (int i = 0; i < set->count(); ++i)
        values.append(set->at(i));
    return values;
}

// The gradient a brush paints with: its mode, ends and stops.
void compareGradient(const QBrush &brush, QGradient::CoordinateMode mode, const QColor &start, const QColor &end)
{
    // The `QVERIFY` and `QCOMPARE` macros return only from this helper, so after a failed check
    // the calling test carries on with its later checks. The gradient must have exactly two stops,
    // at 0 and 1.
    QVERIFY(brush.gradient());
    QCOMPARE(brush.gradient()->type(), QGradient::LinearGradient);
    QCOMPARE(brush.gradient()->coordinateMode(), mode);
    const QGradientStops stops = brush.gradient()->stops();
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.first(), QGradientStop(0, start));
    QCOMPARE(stops.last(), QGradientStop(1, end));
}

} // namespace

class TimeSeriesChartTest : public QObject
{
    Q_OBJECT

private slots:
    void marksBecomeSeriesInDrawingOrder_data();
    void marksBecomeSeriesInDrawingOrder();
    void barsStandInTheirSlotsWithAGradientEach();
    void signedBarsAreFilledBySign();
    void linesAndRulesStrokeAsAsked_data();
    void linesAndRulesStrokeAsAsked();
    void areaClosesAlongZeroUnderItsLine();
    void gradientStrokeSpansItsLine();
    void timeAxisCarriesLocalMarks();
    void valueFormatterReachesTheAxis();
    void labelsThatReadAlikeAllShow();
    void axesAreHiddenOrAtTheirEdges_data();
    void axesAreHiddenOrAtTheirEdges();
    void emptyChartSaysSoAndPlotsNothing_data();
    void emptyChartSaysSoAndPlotsNothing();
    void paintsOffscreenWithoutWarnings();
};

void TimeSeriesChartTest::marksBecomeSeriesInDrawingOrder_data()
{
    QTest::addColumn<ChartMark>("mark");
    QTest::addColumn<QList<int>>("types");

    const QList<ChartDataPoint> points = hourly({1, -2, 3});
    const ChartStroke stroke = ChartStroke::solid(Colors::primary(), 2);
    // The types column lists, in drawing order, the series kinds one mark must become.
    QTest::newRow("bars") << ChartMark::bars("成交量", points, barFill()) << QList<int>{QAbstractSeries::SeriesTypeBar};
    QTest::newRow("signed bars") << ChartMark::signedBars("柱状图", points, ChartFill::solid(Colors::success()),
                                                          ChartFill::solid(Colors::error()))
                                 << QList<int>{QAbstractSeries::SeriesTypeStackedBar};
    QTest::newRow("line") << ChartMark::line("MACD", points, stroke) << QList<int>{QAbstractSeries::SeriesTypeLine};
    // The area first, so that the line lies over it.
    QTest::newRow("line over area") << ChartMark::lineOverArea("比率", points, stroke, barFill())
                                    << QList<int>{QAbstractSeries::SeriesTypeArea, QAbstractSeries::SeriesTypeLine};
    QTest::newRow("rule") << ChartMark::rule("Zero", 0, stroke) << QList<int>{QAbstractSeries::SeriesTypeLine};
}

void TimeSeriesChartTest::marksBecomeSeriesInDrawingOrder()
{
    QFETCH(ChartMark, mark);
    QFETCH(QList<int>, types);

    // Each mark between two others keeps its place among them.
    const ChartMark before = ChartMark::rule("before", 1, ChartStroke::solid(Colors::primary(), 1));
    const ChartMark after = ChartMark::rule("after", 2, ChartStroke::solid(Colors::primary(), 1));
    // The mark sits between two rules, so the test can see that its series keep their place.
    TimeSeriesChart chart(specOf({before, mark, after}));
    const QList<QAbstractSeries *> series = chart.chart()->series();
    QCOMPARE(series.size(), types.size() + 2);
    QCOMPARE(series.first()->name(), QStringLiteral("before"));
    QCOMPARE(series.last()->name(), QStringLiteral("after"));
    for (qsizetype i = 0; i < types.size(); ++i) {
        QCOMPARE(int(series[i + 1]->type()), types[i]);
        QCOMPARE(series[i + 1]->name(), mark.name);
        // Every series of the mark is attached to both axes.
        QCOMPARE(series[i + 1]->attachedAxes().size(), 2);
    }
    // A rule is no data.
    QCOMPARE(chart.isEmpty(), mark.kind == ChartMark::Kind::rule);
}

void TimeSeriesChartTest::barsStandInTheirSlotsWithAGradientEach()
{
    // The row at 02:00 is missing: its slot stays empty and the later bars keep their times.
    QList<ChartDataPoint> points = hourly({5, 7, 0, 4});
    // Removing index 2 leaves times at hours 0, 1 and 3. The set still has four values, with 0 in
    // slot 2, so slots follow the timestamps rather than list positions.
    points.removeAt(2);
    TimeSeriesChart chart(specOf({ChartMark::bars("持仓量", points, barFill())}));

    auto *series = qobject_cast<QBarSeries *>(chart.chart()->series().value(0));
    QVERIFY(series);
    QCOMPARE(series->count(), 1);
    const QBarSet *set = series->barSets().first();
    QCOMPARE(valuesOf(set), (QList<qreal>{5, 7, 0, 4}));
    QCOMPARE(set->pen().style(), Qt::NoPen);
    compareGradient(set->brush(), QGradient::ObjectBoundingMode, Colors::withOpacity(Colors::primary(), 0.8),
                    Colors::withOpacity(Colors::primary(), 0.4));
    // In object-bounding mode, a final stop of (0, 1) runs the gradient from the top of each bar
    // to its bottom.
    QCOMPARE(static_cast<const QLinearGradient *>(set->brush().gradient())->finalStop(), QPointF(0, 1));
    // Half a slot free at both ends, so the outer bars show whole.
    QCategoryAxis *time = axisOf(chart, Qt::Horizontal);
    // Four slots, 0 to 3, with half a slot added at each end give -0.5 to 3.5.
    QCOMPARE(time->min(), -0.5);
    QCOMPARE(time->max(), 3.5);
    // Bars stand on zero.
    QCOMPARE(axisOf(chart, Qt::Vertical)->min(), 0.0);
}

void TimeSeriesChartTest::signedBarsAreFilledBySign()
{
    const QColor up = Colors::withOpacity(Colors::success(), 0.8);
    const QColor down = Colors::withOpacity(Colors::error(), 0.8);
    // The values go into two stacked sets, and each set holds 0 where the other has the value.
    // Zero counts as non-negative, while a value as small as -0.00001 still counts as negative.
    TimeSeriesChart chart(specOf({ChartMark::signedBars("柱状图", hourly({0.5, 0, -0.00001, -2}),
                                                        ChartFill::solid(up), ChartFill::solid(down))}));

    auto *series = qobject_cast<QStackedBarSeries *>(chart.chart()->series().value(0));
    QVERIFY(series);
    QCOMPARE(series->count(), 2);
    const QBarSet *nonNegative = series->barSets().at(0);
    const QBarSet *negative = series->barSets().at(1);
    QCOMPARE(valuesOf(nonNegative), (QList<qreal>{0.5, 0, 0, 0}));
    QCOMPARE(valuesOf(negative), (QList<qreal>{0, 0, -0.00001, -2}));
    QCOMPARE(nonNegative->brush(), QBrush(up));
    QCOMPARE(negative->brush(), QBrush(down));
    QCOMPARE(negative->pen().style(), Qt::NoPen);
}

void TimeSeriesChartTest::linesAndRulesStrokeAsAsked_data()
{
    QTest::addColumn<bool>("rule");
    QTest::addColumn<ChartStroke>("stroke");
    QTest::addColumn<QList<qreal>>("dashes");

    // A solid stroke has no dash pattern.
    QTest::newRow("solid line") << false << ChartStroke::solid(Colors::warning(), 1.5) << QList<qreal>{};
    // A pen counts dashes in line widths: 2 points at 0.5 points wide are 4 widths, and a lone
    // dash is followed by a gap as long.
    QTest::newRow("dashed rule") << true << ChartStroke::dashed(Colors::textTertiary(), 0.5, {2}) << QList<qreal>{4, 4};
    // At a width of 2, dashes of 6 and 2 points become 3 and 1 line widths.
    QTest::newRow("uneven dashes") << false << ChartStroke::dashed(Colors::primary(), 2, {6, 2})
                                   << QList<qreal>{3, 1};
}

void TimeSeriesChartTest::linesAndRulesStrokeAsAsked()
{
    QFETCH(bool, rule);
    QFETCH(ChartStroke, stroke);
    QFETCH(QList<qreal>, dashes);

    const ChartMark mark = rule ? ChartMark::rule("Zero", 0, stroke) : ChartMark::line("MACD", hourly({1, 3, 2}), stroke);
    // The other line spans five hours and the values -1 to 5, so a rule must run across this wider
    // range. The mark under test is series 1.
    TimeSeriesChart chart(specOf({ChartMark::line("other", hourly({-1, 0, 1, 2, 5}), ChartStroke::solid(Colors::primary(), 1)),
                                  mark}));
    auto *series = qobject_cast<QLineSeries *>(chart.chart()->series().value(1));
    QVERIFY(series);
    const QPen pen = series->pen();
    QCOMPARE(pen.widthF(), stroke.width);
    QCOMPARE(pen.color(), stroke.fill.start);
    // Lines end square at their points, with flat caps and mitred joins.
    QCOMPARE(pen.capStyle(), Qt::FlatCap);
    QCOMPARE(pen.joinStyle(), Qt::MiterJoin);
    QCOMPARE(pen.style(), dashes.isEmpty() ? Qt::SolidLine : Qt::CustomDashLine);
    if (!dashes.isEmpty())
        QCOMPARE(pen.dashPattern(), dashes);
    QVERIFY(!series->pointsVisible());

    if (rule) {
        // Across the whole plot, at its height.
        const QCategoryAxis *time = axisOf(chart, Qt::Horizontal);
        // A rule has two points, at the axis's minimum and maximum, both at the rule's value.
        QCOMPARE(series->points(), (QList<QPointF>{{time->min(), 0}, {time->max(), 0}}));
    } else {
        // Line points take their slot index as x and their value as y.
        QCOMPARE(series->points(), (QList<QPointF>{{0, 1}, {1, 3}, {2, 2}}));
    }
}

void TimeSeriesChartTest::areaClosesAlongZeroUnderItsLine()
{
    const ChartFill area = ChartFill::topToBottom(Colors::withOpacity(Colors::success(), 0.2),
                                                  Colors::withOpacity(Colors::success(), 0.05));
    TimeSeriesChart chart(specOf({ChartMark::lineOverArea("比率", hourly({1.2, -0.4, 0.9}),
                                                          ChartStroke::solid(Colors::success(), 2), area)}));
    auto *series = qobject_cast<QAreaSeries *>(chart.chart()->series().value(0));
    QVERIFY(series);
    QCOMPARE(series->upperSeries()->points(), (QList<QPointF>{{0, 1.2}, {1, -0.4}, {2, 0.9}}));
    // The lower edge is two points at zero under the first and last x. The area therefore closes
    // along zero, even where the line dips to -0.4.
    QCOMPARE(series->lowerSeries()->points(), (QList<QPointF>{{0, 0}, {2, 0}}));
    QCOMPARE(series->pen().style(), Qt::NoPen);
    compareGradient(series->brush(), QGradient::ObjectBoundingMode, area.start, area.end);
}

void TimeSeriesChartTest::gradientStrokeSpansItsLine()
{
    const ChartFill fill = ChartFill::leadingToTrailing(Colors::withOpacity(Colors::primary(), 0.8),
                                                        Colors::withOpacity(Colors::primary(), 0.4));
    TimeSeriesChart chart(specOf({ChartMark::line("StochRSI", hourly({10, 90, 40, 60}), ChartStroke::gradient(fill, 2))}));
    // The gradient depends on the plot's laid-out width, so the chart is shown and the test polls
    // until the brush has a gradient.
    chart.resize(400, 120);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    const auto *series = qobject_cast<QLineSeries *>(chart.chart()->series().value(0));
    QTRY_VERIFY(series->pen().brush().gradient());
    compareGradient(series->pen().brush(), QGradient::LogicalMode, fill.start, fill.end);
    // From the first point, at the plot's leading edge, to the last, at its trailing edge.
    const auto *gradient = static_cast<const QLinearGradient *>(series->pen().brush().gradient());
    const double width = chart.chart()->plotArea().width();
    // Adding 1 lets the check that the start lies at x 0 go through QCOMPARE's fuzzy comparison at
    // a non-zero value.
    QCOMPARE(gradient->start().x() + 1, 1.0);
    QCOMPARE(gradient->finalStop().x(), width);

    // After a resize, the gradient's end must follow the new, wider plot.
    chart.resize(600, 120);
    QTRY_COMPARE(static_cast<const QLinearGradient *>(series->pen().brush().gradient())->finalStop().x(),
                 chart.chart()->plotArea().width());
    QVERIFY(chart.chart()->plotArea().width() > width);
}

void TimeSeriesChartTest::timeAxisCarriesLocalMarks()
{
    // Fifteen-minute rows from 14:07 to 02:22 the next day, Shanghai time.
    const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
    // 50 rows 900 seconds apart run from 14:07 to 02:22 the next day. Labels fall on the even
    // hours of Shanghai time, starting at 16:00. 16:00 is 113 minutes after the first row, which
    // is 113 / 15 ≈ 7.53 slots.
    const qint64 first = QDateTime(QDate(2024, 3, 5), QTime(14, 7), shanghai).toSecsSinceEpoch();
    QList<ChartDataPoint> points;
    for (int i = 0; i < 50; ++i)
        points.append({first + i * 900, double(i)});
    ChartSpec spec = specOf({ChartMark::line("StochRSI", points, ChartStroke::solid(Colors::primary(), 2))});
    spec.timeAxis.zone = shanghai;
    TimeSeriesChart chart(spec);

    QCategoryAxis *time = axisOf(chart, Qt::Horizontal);
    QCOMPARE(labelsOf(time), (QStringList{"03-05 16:00", "03-05 18:00", "03-05 20:00", "03-05 22:00",
                                           "03-06 00:00", "03-06 02:00"}));
    QCOMPARE(time->endValue(QStringLiteral("03-05 16:00")), 113 / 15.0);
    // Labels sit on their values, not between category bounds.
    QCOMPARE(time->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
    QCOMPARE(time->labelsFont(), SystemTextStyles::caption2());
    QCOMPARE(time->labelsColor(), Colors::textSecondary());
}

void TimeSeriesChartTest::valueFormatterReachesTheAxis()
{
    ChartSpec spec = specOf({ChartMark::line("MACD", hourly({-0.003, 0.0021}), ChartStroke::solid(Colors::primary(), 1.5))});
    spec.valueAxis.format = [](double value) { return QString::asprintf("%.4f", value); };
    spec.valueAxis.labelColor = Colors::textTertiary();
    TimeSeriesChart chart(spec);

    QCategoryAxis *value = axisOf(chart, Qt::Vertical);
    // The range from -0.003 to 0.0021 widens to -0.004 to 0.004 in steps of 0.002, each printed by
    // the spec's formatter with four decimals.
    QCOMPARE(labelsOf(value), (QStringList{"-0.0040", "-0.0020", "0.0000", "0.0020", "0.0040"}));
    QCOMPARE(value->labelsFont(), SystemTextStyles::caption2());
    QCOMPARE(value->endValue(QStringLiteral("0.0020")), 0.002);
    QCOMPARE(value->min(), -0.004);
    QCOMPARE(value->max(), 0.004);
    QCOMPARE(value->labelsColor(), Colors::textTertiary());
}

void TimeSeriesChartTest::labelsThatReadAlikeAllShow()
{
    // Volumes below one: every mark rounds to "0" or "1".
    ChartSpec spec = specOf({ChartMark::bars("成交量", hourly({0.2, 0.9}), barFill())});
    // With "%.0f", several marks print alike. A `QCategoryAxis` tells its categories apart by
    // label, so the axis labels carry U+200B characters, which are stripped before comparing.
    // Positions must still match the scale's marks one for one.
    spec.valueAxis.format = [](double value) { return QString::asprintf("%.0f", value); };
    TimeSeriesChart chart(spec);

    QCategoryAxis *value = axisOf(chart, Qt::Vertical);
    // The value scale supplies the expected labels and positions.
    const QList<ChartAxisMark> marks = chart.valueScale().marks(spec.valueAxis.format);
    QCOMPARE(value->count(), marks.size());
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const QString label = labelsOf(value).at(i);
        QCOMPARE(QString(label).remove(QChar(0x200B)), marks[i].label);
        QCOMPARE(value->endValue(label), marks[i].position);
    }
}

void TimeSeriesChartTest::axesAreHiddenOrAtTheirEdges_data()
{
    QTest::addColumn<bool>("timeVisible");
    QTest::addColumn<bool>("valueVisible");

    QTest::newRow("both shown") << true << true;
    QTest::newRow("time hidden") << false << true;
    QTest::newRow("both hidden") << false << false;
}

void TimeSeriesChartTest::axesAreHiddenOrAtTheirEdges()
{
    QFETCH(bool, timeVisible);
    QFETCH(bool, valueVisible);

    ChartSpec spec = specOf({ChartMark::line("MACD", hourly({1, 2, 3}), ChartStroke::solid(Colors::primary(), 1.5))});
    spec.timeAxis.visible = timeVisible;
    spec.valueAxis.visible = valueVisible;
    TimeSeriesChart chart(spec);

    QCategoryAxis *time = axisOf(chart, Qt::Horizontal);
    QCategoryAxis *value = axisOf(chart, Qt::Vertical);
    // The time axis sits at the bottom and the value axis at the right, whether or not they are
    // visible.
    QCOMPARE(time->alignment(), Qt::AlignBottom);
    QCOMPARE(value->alignment(), Qt::AlignRight);
    QCOMPARE(time->isVisible(), timeVisible);
    QCOMPARE(value->isVisible(), valueVisible);
    // A hidden axis still spans the plot, so the marks keep their places.
    QCOMPARE(time->max(), 2.0);
    QCOMPARE(value->max(), 3.0);
    QVERIFY(!time->isLineVisible());
    QVERIFY(value->isGridLineVisible());
    // Drawn once, as it stands: no animation, and no legend of the chart's own.
    QCOMPARE(chart.chart()->animationOptions(), QChart::NoAnimation);
    QVERIFY(!chart.chart()->legend()->isVisible());
}

void TimeSeriesChartTest::emptyChartSaysSoAndPlotsNothing_data()
{
    QTest::addColumn<QList<ChartMark>>("marks");
    QTest::addColumn<bool>("empty");

    const ChartStroke stroke = ChartStroke::solid(Colors::primary(), 2);
    const ChartMark zero = ChartMark::rule("Zero", 0, ChartStroke::dashed(Colors::textTertiary(), 0.5, {2}));
    // A NaN value and a point at the largest `qint64` time are both points that cannot be drawn.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no marks") << QList<ChartMark>{} << true;
    QTest::newRow("empty line over area") << QList<ChartMark>{ChartMark::lineOverArea("波动率(%)", {}, stroke, barFill())}
                                          << true;
    // Rules alone do not count as data, so these charts are still empty.
    QTest::newRow("empty MACD lines keep their rule")
        << QList<ChartMark>{ChartMark::line("MACD", {}, stroke), ChartMark::line("信号线", {}, stroke), zero} << true;
    QTest::newRow("empty histogram keeps its rule")
        << QList<ChartMark>{ChartMark::signedBars("柱状图", {}, barFill(), barFill()), zero} << true;
    QTest::newRow("only values that cannot be drawn")
        << QList<ChartMark>{ChartMark::line("MACD", {{kStart, nan}, {std::numeric_limits<qint64>::max(), 1}}, stroke)}
        << true;
    // Of two points at the same time, the NaN one is dropped, and the single drawable point makes
    // the chart non-empty.
    QTest::newRow("one drawable point") << QList<ChartMark>{ChartMark::line("MACD", {{kStart, nan}, {kStart, 1}}, stroke)}
                                        << false;
}

void TimeSeriesChartTest::emptyChartSaysSoAndPlotsNothing()
{
    QFETCH(QList<ChartMark>, marks);
    QFETCH(bool, empty);

    TimeSeriesChart chart(specOf(marks));
    chart.resize(400, 120);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    QCOMPARE(chart.isEmpty(), empty);
    auto *label = chart.findChild<QLabel *>(QStringLiteral("chartEmptyText"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("暂无数据"));
    // The empty text is visible exactly when the chart is empty, which is why the chart is shown
    // first.
    QCOMPARE(label->isVisible(), empty);
    if (!empty)
        return;
    // In the middle of the plot.
    const QPointF plotCentre = chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->plotArea().center()));
    // The test polls until layout settles, then allows 2 pixels of Manhattan distance.
    QTRY_VERIFY((QPointF(label->geometry().center()) - plotCentre).manhattanLength() <= 2);
    // No data series has a point; rules still run across the plot, and both axes stand.
    for (QAbstractSeries *series : chart.chart()->series()) {
        if (auto *line = qobject_cast<QLineSeries *>(series))
            QCOMPARE(line->count(), line->name() == QStringLiteral("Zero") ? 2 : 0);
        else if (auto *area = qobject_cast<QAreaSeries *>(series))
            QCOMPARE(area->upperSeries()->count(), 0);
        else if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            for (const QBarSet *set : bars->barSets())
                QCOMPARE(set->count(), 0);
    }
    QCOMPARE(chart.chart()->axes().size(), 2);
    // Even with no data, the value axis still carries labels.
    QVERIFY(!axisOf(chart, Qt::Vertical)->categoriesLabels().isEmpty());
}

void TimeSeriesChartTest::paintsOffscreenWithoutWarnings()
{
    // Any warning but the offscreen platform's note on showing a window.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints)")));
    // Three equal bars filling the plot from zero to the top, on a rounded surface.
    ChartSpec spec = specOf({ChartMark::bars("成交量", hourly({10, 10, 10}), ChartFill::solid(Colors::primary())),
                             ChartMark::rule("Zero", 5, ChartStroke::dashed(Colors::warning(), 1, {2}))});
    spec.timeAxis.visible = false;
    spec.valueAxis.visible = false;
    spec.background = Colors::surface();
    spec.cornerRadius = CornerRadius::sm;
    spec.margins = QMargins();
    auto chart = std::make_unique<TimeSeriesChart>(spec);
    chart->resize(300, 100);
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));

    // Painting onto a magenta image lets any pixel the chart leaves transparent, such as outside
    // the rounded corner, show as magenta.
    QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
    const QColor behind(Qt::magenta);
    image.fill(behind);
    {
        QPainter painter(&image);
        // The cast picks `QWidget::render`, which `QGraphicsView::render` would otherwise hide, so
        // child widgets are painted too.
        static_cast<QWidget *>(chart.get())->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Outside the rounded corner the page shows through; between the bars, the surface; in
    // the middle bar, its fill.
    QCOMPARE(image.pixel(0, 0), behind.rgba());
    // Pixel (5, 20) lies between the bars, on the chart's surface colour.
    QCOMPARE(image.pixel(5, 20), Colors::surface().rgba());
    QCOMPARE(image.pixel(150, 20), Colors::primary().rgba());
    QCOMPARE(image.pixel(150, 80), Colors::primary().rgba());
}

VANTOREL_TEST(TimeSeriesChartTest)
#include "TimeSeriesChartTest.moc"
