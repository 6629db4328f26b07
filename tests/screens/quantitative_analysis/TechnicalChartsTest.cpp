/*
 * Tests for TechnicalCharts: how indicator series are placed on the price bars, the index lookup,
 * the standard StochRSI chart spec, the two MACD chart specs and the widget that stacks them under
 * a legend, the legend text and the number and time formatters. Helpers build bars at fixed steps
 * from kFirstBar, so barsOf can turn each plotted point's timestamp back into the index of its
 * bar. The data-driven tests take their rows from the matching _data slots, and the MACD layout
 * test shows a real widget and waits for it to lay out.
 */
#include "analysis/TechnicalEngine.h"
#include "kit/DesignSystem.h"
#include "kit/charts/ChartColors.h"
#include "kit/charts/ChartLegendRow.h"
#include "kit/charts/ChartStack.h"
#include "kit/charts/TimeSeriesChart.h"
#include "screens/quantitative_analysis/SafeIndex.h"
#include "screens/quantitative_analysis/TechnicalCharts.h"
#include "support/QtTestRun.h"

#include <QLabel>
#include <QtTest>

#include <limits>
#include <memory>

using namespace DesignSystem;

// Lets QTest::addColumn and QFETCH carry std::vector<double> columns in the data-driven tests.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

using Rows = TechnicalCharts::Rows;

// Bar i stands at kFirstBar + i * kStep. barsOf depends on both values to recover i from a
// timestamp.
constexpr int64_t kFirstBar = 1'717'991'999;
constexpr int64_t kStep = 900;

// Builds count bars whose close and price are both 100 + i, so bar 3 closes at 103. Only the
// timestamps matter for placement checks.
Rows bars(int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i) {
        QuantitativeFactorData row;
        row.timestamp = kFirstBar + i * kStep;
        row.close = row.price = 100 + i;
        rows.push_back(row);
    }
    return rows;
}

// The bars the points stand at.
QList<int> barsOf(const QList<TechnicalChartDataPoint> &points)
{
    // Inverts the timestamps from bars(): a point at kFirstBar + 2700 maps to bar 3.
    QList<int> indexes;
    for (const TechnicalChartDataPoint &point : points)
        indexes.append(int((point.timestamp - kFirstBar) / kStep));
    return indexes;
}

// Point values in order, compared alongside barsOf so that both a point's bar and its value are
// checked.
QList<double> valuesOf(const QList<TechnicalChartDataPoint> &points)
{
    QList<double> values;
    for (const TechnicalChartDataPoint &point : points)
        values.append(point.value);
    return values;
}

// Builds a MACD result from its three series. currentValue is the last MACD value, or 0 when that
// series is empty.
TechnicalIndicatorResult macdResult(std::vector<double> macd, std::vector<double> signal, std::vector<double> histogram)
{
    TechnicalIndicatorResult result;
    result.indicatorName = "MACD";
    result.currentValue = macd.empty() ? 0 : macd.back();
    // historicalValues must copy macd before macd is moved into macdLine. Swapping these two lines
    // would copy a moved-from vector.
    result.historicalValues = macd;
    result.macdLine = std::move(macd);
    result.signalLine = std::move(signal);
    result.histogram = std::move(histogram);
    return result;
}

} // namespace

// The charts of the technical indicator cards.
class TechnicalChartsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot supplies the rows for the test slot of the same name.
    void seriesStandAtTheirBars_data();
    void seriesStandAtTheirBars();
    void safeLooksUpOnlyInsideTheList_data();
    void safeLooksUpOnlyInsideTheList();
    void standardChartPlotsOnlyStochRsi_data();
    void standardChartPlotsOnlyStochRsi();
    void macdChartsDrawTheirSeriesOverTheZeroRule();
    void macdChartsOfTooFewBarsKeepTheirRules();
    void macdChartStacksItsParts();
    void macdLinesStandOverTheirBars_data();
    void macdLinesStandOverTheirBars();
    void legendText_data();
    void legendText();
    void formatters();
};

// Series are aligned to the last bar. Leading elements that would fall before bar 0 are dropped,
// and an empty series or an empty bar list gives no points.
void TechnicalChartsTest::seriesStandAtTheirBars_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<std::vector<double>>("series");
    QTest::addColumn<QList<int>>("bars");
    QTest::addColumn<QList<double>>("values");

    // 5 bars and 3 values give an offset of 5 - 3 = 2, so the values land on bars 2, 3 and 4.
    QTest::newRow("shorter than the bars") << 5 << std::vector<double>{1, 2, 3} << QList<int>{2, 3, 4}
                                           << QList<double>{1, 2, 3};
    QTest::newRow("as long as the bars") << 3 << std::vector<double>{1, 2, 3} << QList<int>{0, 1, 2}
                                         << QList<double>{1, 2, 3};
    // Its first two elements would stand before the first bar.
    QTest::newRow("longer than the bars") << 3 << std::vector<double>{1, 2, 3, 4, 5} << QList<int>{0, 1, 2}
                                          << QList<double>{3, 4, 5};
    QTest::newRow("empty series") << 4 << std::vector<double>{} << QList<int>{} << QList<double>{};
    QTest::newRow("no bars") << 0 << std::vector<double>{1, 2} << QList<int>{} << QList<double>{};
}

// Checks placeSeries directly, then through getTechnicalChartData for a StochRSI result. Both must
// place the series identically.
void TechnicalChartsTest::seriesStandAtTheirBars()
{
    QFETCH(int, rows);
    QFETCH(std::vector<double>, series);
    QFETCH(QList<int>, bars);
    QFETCH(QList<double>, values);

    // ::bars is qualified because the fetched local named bars hides the helper function.
    const QList<TechnicalChartDataPoint> placed = TechnicalCharts::placeSeries(series, ::bars(rows));
    QCOMPARE(barsOf(placed), bars);
    QCOMPARE(valuesOf(placed), values);

    // The standard chart pairs a StochRSI series with the bars alike.
    TechnicalIndicatorResult stochRsi;
    stochRsi.indicatorName = "StochRSI";
    stochRsi.historicalValues = series;
    const QList<TechnicalChartDataPoint> standard = TechnicalCharts::getTechnicalChartData(stochRsi, ::bars(rows));
    QCOMPARE(barsOf(standard), bars);
    QCOMPARE(valuesOf(standard), values);
}

// Indices at and just past both ends, plus the qint64 extremes. Only 0 through 2 find a value in
// the three-element list.
void TechnicalChartsTest::safeLooksUpOnlyInsideTheList_data()
{
    QTest::addColumn<qint64>("index");
    QTest::addColumn<bool>("found");

    QTest::newRow("first") << qint64(0) << true;
    QTest::newRow("last") << qint64(2) << true;
    QTest::newRow("one past the end") << qint64(3) << false;
    QTest::newRow("before the start") << qint64(-1) << false;
    QTest::newRow("far before") << std::numeric_limits<qint64>::min() << false;
    QTest::newRow("far after") << std::numeric_limits<qint64>::max() << false;
}

void TechnicalChartsTest::safeLooksUpOnlyInsideTheList()
{
    QFETCH(qint64, index);
    QFETCH(bool, found);
    const std::vector<double> values{10, 20, 30};
    // The qint64 row value is passed to safe as a std::ptrdiff_t.
    const std::optional<double> value = vantorel::safe(values, std::ptrdiff_t(index));
    QCOMPARE(value.has_value(), found);
    if (found)
        QCOMPARE(*value, values[size_t(index)]);
    // An empty list finds nothing, even at index 0.
    QVERIFY(!vantorel::safe(std::vector<double>{}, 0));
}

// Only the exact name "MACD" counts as MACD, so "macd" does not. Only StochRSI plots its 3 values;
// other names get one line with no points.
void TechnicalChartsTest::standardChartPlotsOnlyStochRsi_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("macdChart");
    QTest::addColumn<int>("points");

    QTest::newRow("MACD") << "MACD" << true << 0;
    QTest::newRow("StochRSI") << "StochRSI" << false << 3;
    QTest::newRow("names compare exactly") << "macd" << false << 0;
    QTest::newRow("another name") << "RSI" << false << 0;
}

void TechnicalChartsTest::standardChartPlotsOnlyStochRsi()
{
    QFETCH(QString, name);
    QFETCH(bool, macdChart);
    QFETCH(int, points);

    TechnicalIndicatorResult result;
    result.indicatorName = name.toStdString();
    result.historicalValues = {0.2, 0.5, 0.9};
    QCOMPARE(TechnicalCharts::isMacd(result), macdChart);
    // MACD results are drawn by the MACD charts, so the standard spec is not checked for them.
    if (macdChart)
        return;
    // Five bars and three values: the StochRSI row expects all three points, placed on the last
    // three bars.
    const ChartSpec spec = TechnicalCharts::standardTechnicalChart(result, bars(5));
    QCOMPARE(spec.marks.size(), 1);
    const ChartMark &line = spec.marks.first();
    QCOMPARE(line.kind, ChartMark::Kind::line);
    QCOMPARE(line.name, name);
    QCOMPARE(line.points.size(), points);
    // The line's stroke is a 2-wide gradient, from primary at 0.8 opacity to primary at 0.4.
    QCOMPARE(line.stroke, ChartStroke::gradient(ChartFill::leadingToTrailing(Colors::withOpacity(Colors::primary(), 0.8),
                                                                            Colors::withOpacity(Colors::primary(), 0.4)),
                                                2));
    QCOMPARE(spec.background, Colors::surface());
    QCOMPARE(spec.cornerRadius, CornerRadius::sm);
    // The standard value axis shows three decimals.
    QCOMPARE(spec.valueAxis.format(0.5), QStringLiteral("0.500"));
    QVERIFY(spec.timeAxis.visible);
}

// The lines chart has the MACD line (3 values on 4 bars, so bars 1 to 3), the signal line (2
// values, so bars 2 and 3) and the zero rule. The histogram chart has the bars and the same zero
// rule.
void TechnicalChartsTest::macdChartsDrawTheirSeriesOverTheZeroRule()
{
    const TechnicalIndicatorResult result = macdResult({0.5, -0.2, 0.1}, {0.1, 0.2}, {0, -0.00001, 0.3});
    const Rows rows = bars(4);
    // The zero rule and the grid lines share a gray 0.5-wide dash of 2 and differ only in opacity:
    // 0.5 for the rule, 0.2 for the grid.
    const ChartStroke zero = ChartStroke::dashed(Colors::withOpacity(ChartColors::gray(), 0.5), 0.5, {2});
    const ChartStroke grid = ChartStroke::dashed(Colors::withOpacity(ChartColors::gray(), 0.2), 0.5, {2});

    const ChartSpec lines = TechnicalCharts::macdLinesChart(result, rows);
    QCOMPARE(lines.marks.size(), 3);
    QCOMPARE(lines.marks[0].name, QStringLiteral("MACD"));
    QCOMPARE(lines.marks[0].stroke, ChartStroke::solid(ChartColors::orange(), 1.5));
    QCOMPARE(barsOf(lines.marks[0].points), (QList<int>{1, 2, 3}));
    QCOMPARE(lines.marks[1].name, QStringLiteral("信号线"));
    QCOMPARE(lines.marks[1].stroke, ChartStroke::solid(ChartColors::blue(), 1.5));
    QCOMPARE(barsOf(lines.marks[1].points), (QList<int>{2, 3}));
    QCOMPARE(lines.marks[2].kind, ChartMark::Kind::rule);
    QCOMPARE(lines.marks[2].ruleValue, 0.0);
    QCOMPARE(lines.marks[2].stroke, zero);
    // The lines chart hides its time axis. The histogram chart below it shows one.
    QVERIFY(!lines.timeAxis.visible);
    QVERIFY(lines.valueAxis.visible);
    QCOMPARE(lines.valueAxis.gridLine, grid);
    QCOMPARE(lines.valueAxis.labelColor, ChartColors::gray());
    // MACD axes show four decimals: 0.002 becomes 0.0020.
    QCOMPARE(lines.valueAxis.format(0.002), QStringLiteral("0.0020"));

    const ChartSpec histogram = TechnicalCharts::macdHistogramChart(result, rows);
    QCOMPARE(histogram.marks.size(), 2);
    const ChartMark &bars = histogram.marks[0];
    QCOMPARE(bars.kind, ChartMark::Kind::bars);
    QCOMPARE(bars.fill, ChartFill::solid(Colors::withOpacity(ChartColors::green(), 0.8)));
    // The histogram bars carry a separate fill for negative values: red, against green for the
    // others.
    QVERIFY(bars.negativeFill);
    QCOMPARE(*bars.negativeFill, ChartFill::solid(Colors::withOpacity(ChartColors::red(), 0.8)));
    QCOMPARE(barsOf(bars.points), (QList<int>{1, 2, 3}));
    QCOMPARE(histogram.marks[1].stroke, zero);
    QVERIFY(histogram.timeAxis.visible);
    QCOMPARE(histogram.timeAxis.gridLine, grid);
    QCOMPARE(histogram.timeAxis.labelColor, ChartColors::gray());
    QCOMPARE(histogram.valueAxis.format(0.002), QStringLiteral("0.0020"));
    // Transparent: the frame's black shows through both.
    QCOMPARE(lines.background.alpha(), 0);
    QCOMPARE(histogram.background.alpha(), 0);
}

// With too few prices, both MACD specs still end in the zero rule, whether there are three bars or
// none.
void TechnicalChartsTest::macdChartsOfTooFewBarsKeepTheirRules()
{
    // Too few prices for a MACD: the result's series are empty.
    const TechnicalIndicatorResult result = vantorel::technical::calculateMACD({1, 2, 3});
    QVERIFY(result.historicalValues.empty());
    for (const Rows &rows : {bars(3), Rows{}}) {
        for (const ChartSpec &spec :
             {TechnicalCharts::macdLinesChart(result, rows), TechnicalCharts::macdHistogramChart(result, rows)}) {
            // The chart reports itself empty even though its rule series exists.
            TimeSeriesChart chart(spec);
            QVERIFY(chart.isEmpty());
            QCOMPARE(spec.marks.last().kind, ChartMark::Kind::rule);
            // The rule is drawn: one series more than the empty data series.
            QCOMPARE(chart.chart()->series().size(), spec.marks.size());
        }
    }
    // The legend of the empty result shows zero to four decimals.
    QCOMPARE(TechnicalCharts::macdLegendText(result), QStringLiteral("MACD: 0.0000"));
}

// The MACD widget holds a legend row and a chart stack, found by object name. Line swatches are 12
// by 2, the histogram swatch is an 8 by 8 square, and the trailing text comes from currentValue,
// the last MACD value 0.1.
void TechnicalChartsTest::macdChartStacksItsParts()
{
    const TechnicalIndicatorResult result = macdResult({0.5, -0.2, 0.1}, {0.1, 0.2}, {0, -0.00001, 0.3});
    // The unique_ptr owns the returned widget and deletes it, with its children, at the end of the
    // test.
    std::unique_ptr<QWidget> chart(TechnicalCharts::macdChart(result, bars(4)));
    auto *legend = chart->findChild<ChartLegendRow *>(QStringLiteral("macdLegend"));
    auto *body = chart->findChild<ChartStack *>(QStringLiteral("macdChartBody"));
    QVERIFY(legend && body);
    QCOMPARE(legend->items().size(), 3);
    QCOMPARE(legend->items()[0], (ChartLegendItem{ChartColors::orange(), QSizeF(12, 2), QStringLiteral("MACD")}));
    QCOMPARE(legend->items()[1], (ChartLegendItem{ChartColors::blue(), QSizeF(12, 2), QStringLiteral("Signal")}));
    QCOMPARE(legend->items()[2], (ChartLegendItem{ChartColors::green(), QSizeF(8, 8), QStringLiteral("Histogram")}));
    QCOMPARE(legend->trailingText(), QStringLiteral("MACD: 0.1000"));
    QCOMPARE(body->fill(), ChartColors::black());
    QCOMPARE(body->cornerRadius(), 8.0);
    QCOMPARE(body->outline(), ChartStroke::solid(Colors::withOpacity(ChartColors::gray(), 0.3), 1));
    // The stack is exactly as tall as its two charts together.
    QCOMPARE(body->sizeHint().height(), TechnicalCharts::kLinesHeight + TechnicalCharts::kHistogramHeight);
    QCOMPARE(chart->sizeHint().height(), TechnicalCharts::macdChartHeight());
}

// Each row gives the bar count and both lines. The test derives the histogram from them.
void TechnicalChartsTest::macdLinesStandOverTheirBars_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<std::vector<double>>("macd");
    QTest::addColumn<std::vector<double>>("signal");

    // The histogram is the lines' difference, as long as the signal line.
    QTest::newRow("signal shorter than the MACD line")
        << 12 << std::vector<double>{0.4, 0.5, 0.3, 0.1, -0.2, -0.1, 0.2, 0.3} << std::vector<double>{0.2, 0.1, 0.05};
    // Here the histogram covers every bar.
    QTest::newRow("lines as long as the bars")
        << 6 << std::vector<double>{0.4, 0.5, 0.3, 0.1, -0.2, -0.1} << std::vector<double>{0.3, 0.4, 0.4, 0.2, 0, -0.05};
    // The lines sit far from zero while their difference stays small, so the two charts span very
    // different value ranges, yet their bars must still line up.
    QTest::newRow("lines of large values over a small histogram")
        << 10 << std::vector<double>{-1234.5, -1234.25, -1234.4, -1234.3}
        << std::vector<double>{-1234.3, -1234.35, -1234.32};
}

void TechnicalChartsTest::macdLinesStandOverTheirBars()
{
    QFETCH(int, rows);
    QFETCH(std::vector<double>, macd);
    QFETCH(std::vector<double>, signal);
    std::vector<double> histogram;
    // Each histogram value is the MACD value over the same bar minus the signal value. For the
    // first row, 8 - 3 = 5, so histogram[0] = macd[5] - signal[0] = -0.1 - 0.2 = -0.3.
    for (size_t k = 0; k < signal.size(); ++k)
        histogram.push_back(macd[macd.size() - signal.size() + k] - signal[k]);
    const Rows bars = ::bars(rows);
    std::unique_ptr<QWidget> chart(TechnicalCharts::macdChart(macdResult(macd, signal, histogram), bars));
    // Shown at width 600 and its own height, so both charts get a real layout before positions are
    // measured.
    chart->resize(600, chart->sizeHint().height());
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    auto *lines = chart->findChild<TimeSeriesChart *>(QStringLiteral("macdLinesChart"));
    auto *histogramChart = chart->findChild<TimeSeriesChart *>(QStringLiteral("macdHistogramChart"));
    QVERIFY(lines && histogramChart);

    // Where the time of bar j falls across the whole MACD chart, in each of the two charts.
    const auto xOf = [&](const TimeSeriesChart *part, int j) {
        QChart *plot = part->chart();
        const double position = part->timeScale().position(bars[size_t(j)].timestamp);
        const QPointF inScene = plot->mapToScene(plot->mapToPosition(QPointF(position, 0), plot->series().first()));
        // The chart's scene lies on its view one to one.
        return part->viewport()->mapTo(chart.get(), QPoint()).x() + inScene.x();
    };
    const auto offBy = [&](int j) { return std::abs(xOf(lines, j) - xOf(histogramChart, j)); };
    // The charts lay themselves out after showing.
    QTRY_VERIFY(offBy(rows - 1) < 1);
    // Checks only the bars the histogram covers: with 12 bars and 3 histogram values, bars 9 to
    // 11. Each must agree within one pixel.
    for (int j = rows - int(histogram.size()); j < rows; ++j) {
        QVERIFY2(offBy(j) < 1,
                     qPrintable(QStringLiteral("bar %1: line at %2, bar at %3")
                                    .arg(j)
                                    .arg(xOf(lines, j))
                                    .arg(xOf(histogramChart, j))));
    }
}

// Four decimals after "MACD: ". -0.000049 rounds to zero but keeps its minus sign, and NaN shows a
// dash.
void TechnicalChartsTest::legendText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("rounds to a negative zero") << -0.000049 << "MACD: -0.0000";
    QTest::newRow("four places") << 12.5 << "MACD: 12.5000";
    QTest::newRow("zero") << 0.0 << "MACD: 0.0000";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "MACD: —";
}

void TechnicalChartsTest::legendText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    TechnicalIndicatorResult result;
    result.indicatorName = "MACD";
    result.currentValue = value;
    QCOMPARE(TechnicalCharts::macdLegendText(result), text);
}

// formatValue gives three decimals and keeps the sign of -0.0004. formatMacdValue gives four
// decimals and rounds -12.34567 to -12.3457. A time and the same instant converted to UTC give the
// same label.
void TechnicalChartsTest::formatters()
{
    QCOMPARE(TechnicalCharts::formatValue(0.5), QStringLiteral("0.500"));
    QCOMPARE(TechnicalCharts::formatValue(-0.0004), QStringLiteral("-0.000"));
    QCOMPARE(TechnicalCharts::formatMacdValue(0.002), QStringLiteral("0.0020"));
    QCOMPARE(TechnicalCharts::formatMacdValue(-12.34567), QStringLiteral("-12.3457"));
    QCOMPARE(TechnicalCharts::formatTimeLabel(QDateTime(QDate(2024, 3, 5), QTime(14, 7))), QStringLiteral("03-05 14:07"));
    QCOMPARE(TechnicalCharts::formatTimeLabel(QDateTime(QDate(2024, 3, 5), QTime(14, 7)).toUTC()),
             QStringLiteral("03-05 14:07"));
}

VANTOREL_TEST(TechnicalChartsTest)
#include "TechnicalChartsTest.moc"
