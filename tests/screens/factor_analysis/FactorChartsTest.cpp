/*
 * Checks the FactorCharts helpers: the per-factor series builders, the chart specs that chartFor
 * and its siblings return, the console lines the builders write, and the value and time
 * formatters. The shared three-row fixture leaves each optional field out of at least one row, so
 * every series test also proves that rows without the field are skipped rather than filled in.
 * Console output is captured around each builder call and restored before any comparison. Several
 * tests render a TimeSeriesChart from a spec and read its axis labels back, to confirm that the
 * chart and the formatters agree.
 */
#include "kit/DesignSystem.h"
#include "kit/charts/TimeSeriesChart.h"
#include "screens/factor_analysis/FactorCharts.h"
#include "support/ConsoleCapture.h"
#include "support/QtTestRun.h"

#include <QCategoryAxis>
#include <QLabel>
#include <QtTest>

#include <cmath>

using namespace DesignSystem;

// Registers the point list with the meta-type system so a QTest data column can hold an expected
// series.
Q_DECLARE_METATYPE(QList<ChartDataPoint>)

namespace {

using Rows = FactorCharts::Rows;

constexpr int64_t kT0 = 1'717'991'999; // a kline's close time, whole seconds
// Rows sit kStep seconds apart, so the fixture's timestamps are kT0, kT0 + 900 and kT0 + 1800.
constexpr int64_t kStep = 900;

// Three rows with every optional field present in some and missing in others.
Rows fixture()
{
    FactorData first;
    first.timestamp = kT0;
    first.volume = 10;
    first.openInterest = 100;
    first.fundingRate = 0.0001;
    first.accountLongShortRatio = 1.1;
    first.positionLongShortRatio = 0.9;
    first.volatility = 2.5;

    // The second row has only a volume and the position ratio, so it drops out of every other
    // series. The third row lacks only the position ratio.
    FactorData second;
    second.timestamp = kT0 + kStep;
    second.volume = 20;
    second.positionLongShortRatio = 0.8;

    FactorData third;
    third.timestamp = kT0 + 2 * kStep;
    third.volume = 30;
    third.openInterest = 300;
    third.fundingRate = -0.0002;
    third.accountLongShortRatio = 1.3;
    third.volatility = 3.0;
    return {first, second, third};
}

// Rows with a volume and nothing else.
Rows volumeOnly(int count)
{
    // Every row gets the same volume of 5 and no other field. A count of zero gives an empty list.
    Rows rows;
    for (int i = 0; i < count; ++i) {
        FactorData row;
        row.timestamp = kT0 + i * kStep;
        row.volume = 5;
        rows.push_back(row);
    }
    return rows;
}

// Picks which builder seriesOf calls. Only chartData and ratio pass the name on.
enum class Series { chartData, volatility, fundingRate, ratio };

QList<ChartDataPoint> seriesOf(Series series, const QString &name, const Rows &rows)
{
    switch (series) {
    case Series::chartData:
        return FactorCharts::getChartData(name, rows);
    case Series::volatility:
        return FactorCharts::getVolatilityChartData(rows);
    case Series::fundingRate:
        return FactorCharts::getFundingRateChartData(rows);
    case Series::ratio:
        return FactorCharts::getRatioChartData(name, rows);
    }
    // Reached only for a value that matches no case.
    return {};
}

// Size is compared first so that a length mismatch fails before any indexing. A failing QCOMPARE
// returns from this helper only, but the failure is already recorded against the test.
void compareSeries(const QList<ChartDataPoint> &actual, const QList<ChartDataPoint> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].timestamp, expected[i].timestamp);
        QCOMPARE(actual[i].value, expected[i].value);
    }
}

QStringList labelsOf(const TimeSeriesChart &chart, Qt::Orientation orientation)
{
    // The first axis of the orientation is taken as a QCategoryAxis, and its labels come back in
    // category order.
    auto *axis = qobject_cast<QCategoryAxis *>(chart.chart()->axes(orientation).value(0));
    QStringList labels;
    // A repeated label carries invisible marks to keep it apart.
    for (QString label : axis->categoriesLabels())
        labels.append(label.remove(QChar(0x200B)));
    return labels;
}

} // namespace

// The series, charts and axis formats of the factor result cards.
class FactorChartsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each slot with a _data partner runs once for every row that partner adds with QTest::newRow.
    void seriesTakeOnlyTheRowsThatHaveTheField_data();
    void seriesTakeOnlyTheRowsThatHaveTheField();
    void seriesFunctionsWriteTheirLines_data();
    void seriesFunctionsWriteTheirLines();
    void emptySeriesGiveAnEmptyChartNotMadeUpData_data();
    void emptySeriesGiveAnEmptyChartNotMadeUpData();
    void eachFactorGetsItsChart_data();
    void eachFactorGetsItsChart();
    void fundingRateAxisReadsPercent();
    void timeAxisReadsLikeTimeLabels();
    void formatters_data();
    void formatters();
    void timeLabels_data();
    void timeLabels();
};

void FactorChartsTest::seriesTakeOnlyTheRowsThatHaveTheField_data()
{
    QTest::addColumn<Series>("series");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<ChartDataPoint>>("points");

    // The expected timestamps follow the fixture: t1 is the second row, which has only a volume
    // and the position ratio.
    const qint64 t0 = kT0, t1 = kT0 + kStep, t2 = kT0 + 2 * kStep;
    QTest::newRow("volume, every row") << Series::chartData << "成交量"
                                       << QList<ChartDataPoint>{{t0, 10}, {t1, 20}, {t2, 30}};
    // t1 is absent because the second row has no open interest.
    QTest::newRow("open interest, rows that have one") << Series::chartData << "持仓量"
                                                      << QList<ChartDataPoint>{{t0, 100}, {t2, 300}};
    // getChartData gives an empty series for a factor name that eachFactorGetsItsChart maps to a
    // line chart rather than bars.
    QTest::newRow("no other name for bars") << Series::chartData << "波动率" << QList<ChartDataPoint>{};
    QTest::newRow("volatility") << Series::volatility << "" << QList<ChartDataPoint>{{t0, 2.5}, {t2, 3.0}};
    // The stored fraction is scaled by 100, so 0.0001 becomes 0.01 and -0.0002 becomes -0.02.
    QTest::newRow("funding rate in percent") << Series::fundingRate << ""
                                             << QList<ChartDataPoint>{{t0, 0.0001 * 100}, {t2, -0.0002 * 100}};
    QTest::newRow("account ratio ignores the position ratio")
        << Series::ratio << "大户账户数多空比" << QList<ChartDataPoint>{{t0, 1.1}, {t2, 1.3}};
    // t0 and t1 here, because it is the third row, not the second, that lacks the position ratio.
    QTest::newRow("position ratio ignores the account ratio")
        << Series::ratio << "大户持仓量多空比" << QList<ChartDataPoint>{{t0, 0.9}, {t1, 0.8}};
    QTest::newRow("no other name for ratios") << Series::ratio << "成交量" << QList<ChartDataPoint>{};
}

void FactorChartsTest::seriesTakeOnlyTheRowsThatHaveTheField()
{
    QFETCH(Series, series);
    QFETCH(QString, name);
    QFETCH(QList<ChartDataPoint>, points);
    // Capturing keeps the builders' console lines out of the test log. Restoring before
    // compareSeries means no early return can leave the capture in place.
    ConsoleCapture console;
    const QList<ChartDataPoint> actual = seriesOf(series, name, fixture());
    console.restore();
    compareSeries(actual, points);
}

void FactorChartsTest::seriesFunctionsWriteTheirLines_data()
{
    QTest::addColumn<Series>("series");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lines");

    // Even with no rows, the volume builder writes all three of its lines.
    QTest::newRow("volume without rows") << Series::chartData << "成交量" << 0
                                         << QStringList{"Getting chart data for factor: 成交量",
                                                        "Historical data count: 0", "Final data points count: 0"};
    // A name whose field is missing from all four rows still writes a final count of 0.
    QTest::newRow("open interest missing everywhere")
        << Series::chartData << "持仓量" << 4
        << QStringList{"Getting chart data for factor: 持仓量", "Historical data count: 4", "Final data points count: 0"};
    // The volatility line says there is nothing; it creates nothing.
    QTest::newRow("volatility missing everywhere")
        << Series::volatility << "" << 4
        << QStringList{"Getting volatility chart data", "Historical data count: 4", "No volatility data available",
                       "Volatility data points count: 0"};
    // The funding rate and ratio builders stay silent, even when the result is empty.
    QTest::newRow("funding rate writes nothing") << Series::fundingRate << "" << 4 << QStringList{};
    QTest::newRow("ratio writes nothing") << Series::ratio << "大户账户数多空比" << 4 << QStringList{};
}

void FactorChartsTest::seriesFunctionsWriteTheirLines()
{
    QFETCH(Series, series);
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(QStringList, lines);
    ConsoleCapture console;
    // Every row in this table must yield an empty series, because either there are no rows or none
    // of them carries the field asked for.
    const bool empty = seriesOf(series, name, volumeOnly(rows)).isEmpty();
    const QStringList written = console.lines();
    console.restore();
    QVERIFY(empty);
    QCOMPARE(written, lines);

    // With fixture data, the volatility builder leaves out the "No volatility data available" line
    // and counts 2 points, from the first and third rows.
    ConsoleCapture withData;
    FactorCharts::getVolatilityChartData(fixture());
    const QStringList writtenWithData = withData.lines();
    withData.restore();
    QCOMPARE(writtenWithData, (QStringList{"Getting volatility chart data", "Historical data count: 3",
                                           "Volatility data points count: 2"}));
}

void FactorChartsTest::emptySeriesGiveAnEmptyChartNotMadeUpData_data()
{
    QTest::addColumn<QString>("name");

    // These are every charted factor except volume, which volumeOnly rows would fill.
    for (const char *name : {"持仓量", "波动率", "资金费率", "大户账户数多空比", "大户持仓量多空比"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void FactorChartsTest::emptySeriesGiveAnEmptyChartNotMadeUpData()
{
    QFETCH(QString, name);
    ConsoleCapture console;
    // Rows that have a volume and nothing the chart plots.
    const std::optional<ChartSpec> spec = FactorCharts::chartFor(name, volumeOnly(12));
    // Built again, still nothing: no points appear from nowhere.
    const std::optional<ChartSpec> again = FactorCharts::chartFor(name, volumeOnly(12));
    // The lines are joined so one search covers them all.
    const QString written = console.lines().join(QLatin1Char('\n'));
    console.restore();
    // chartFor still returns a spec for a known name with no points, so the empty chart is drawn
    // rather than left out.
    QVERIFY(spec && again);
    // There is exactly one mark, and neither build put a point in it.
    QCOMPARE(spec->marks.size(), 1);
    QVERIFY(spec->marks.first().points.isEmpty());
    QVERIFY(again->marks.first().points.isEmpty());
    QVERIFY(!written.contains(QStringLiteral("test data")));

    // The chart is shown and exposed before it is checked, because a child label reports isVisible
    // only inside a shown window, and grab needs the widget painted.
    TimeSeriesChart chart(*spec);
    chart.resize(560, 120);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QVERIFY(chart.isEmpty());
    auto *empty = chart.findChild<QLabel *>(QStringLiteral("chartEmptyText"));
    QVERIFY(empty && empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("暂无数据"));
    // The empty chart keeps its background and axes.
    QCOMPARE(chart.chart()->axes().size(), 2);
    // Pixel (12, 3) lies near the top edge of the 560 by 120 widget and must be the surface
    // colour.
    QCOMPARE(chart.grab().toImage().pixel(12, 3), Colors::surface().rgba());
}

void FactorChartsTest::eachFactorGetsItsChart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasChart");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("sample");
    QTest::addColumn<QString>("sampleLabel");

    // The kind is stored as an int so the data column needs no registered enum.
    const int bars = int(ChartMark::Kind::bars);
    const int area = int(ChartMark::Kind::lineOverArea);
    // sample and sampleLabel check the value axis formatter, where 1500000 reads 1.5M on the
    // volume bars.
    QTest::newRow("volume") << "成交量" << true << bars << "成交量" << Colors::primary() << 1500000.0 << "1.5M";
    QTest::newRow("open interest as volume") << "持仓量" << true << bars << "持仓量" << Colors::primary() << 2000.0
                                             << "2.0K";
    // The sample is already in percent, so the formatter adds two decimals and a % sign: 2.5 reads
    // 2.50%.
    QTest::newRow("volatility") << "波动率" << true << area << "波动率(%)" << Colors::warning() << 2.5 << "2.50%";
    // The funding rate axis uses four decimals: 0.01 reads 0.0100%.
    QTest::newRow("funding rate") << "资金费率" << true << area << "资金费率(%)" << Colors::primary() << 0.01
                                  << "0.0100%";
    QTest::newRow("account ratio") << "大户账户数多空比" << true << area << "比率" << Colors::success() << 1.2
                                   << "1.200";
    QTest::newRow("position ratio") << "大户持仓量多空比" << true << area << "比率" << Colors::success() << 1.2
                                    << "1.200";
    // For names without a chart, only hasChart matters, and the other columns are placeholders.
    QTest::newRow("any other name") << "动量" << false << 0 << "" << QColor() << 0.0 << "";
    // The trailing space makes the name miss, so names are matched exactly.
    QTest::newRow("names compare exactly") << "成交量 " << false << 0 << "" << QColor() << 0.0 << "";
}

void FactorChartsTest::eachFactorGetsItsChart()
{
    QFETCH(QString, name);
    QFETCH(bool, hasChart);
    QFETCH(int, kind);
    QFETCH(QString, dimension);
    QFETCH(QColor, color);
    QFETCH(double, sample);
    QFETCH(QString, sampleLabel);

    ConsoleCapture console;
    const std::optional<ChartSpec> spec = FactorCharts::chartFor(name, fixture());
    console.restore();
    // The hasChart query and chartFor must agree for every name.
    QCOMPARE(FactorCharts::hasChart(name), hasChart);
    QCOMPARE(spec.has_value(), hasChart);
    if (!spec)
        return;
    QCOMPARE(spec->background, Colors::surface());
    QCOMPARE(spec->cornerRadius, CornerRadius::sm);
    QVERIFY(spec->timeAxis.visible && spec->valueAxis.visible);
    QCOMPARE(spec->timeAxis.labelColor, Colors::textSecondary());
    QCOMPARE(spec->valueAxis.format(sample), sampleLabel);
    const ChartMark &mark = spec->marks.first();
    QCOMPARE(int(mark.kind), kind);
    QCOMPARE(mark.name, dimension);
    // Bars carry only a fill, from 0.8 opacity at the top to 0.4 at the bottom. Lines instead get
    // a leading-to-trailing stroke gradient from 0.8 to 0.4, plus a fill from 0.2 to 0.05.
    if (mark.kind == ChartMark::Kind::bars) {
        QCOMPARE(mark.fill, ChartFill::topToBottom(Colors::withOpacity(color, 0.8), Colors::withOpacity(color, 0.4)));
        return;
    }
    QCOMPARE(mark.stroke,
             ChartStroke::gradient(
                 ChartFill::leadingToTrailing(Colors::withOpacity(color, 0.8), Colors::withOpacity(color, 0.4)), 2));
    QCOMPARE(mark.fill, ChartFill::topToBottom(Colors::withOpacity(color, 0.2), Colors::withOpacity(color, 0.05)));
}

void FactorChartsTest::fundingRateAxisReadsPercent()
{
    // The funding rates are 0, 0.0001, 0.0002 and 0.0003, so the percent series runs from 0 to
    // 0.03, and the second row gives the 0.0100% label.
    Rows rows = volumeOnly(4);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].fundingRate = 0.0001 * double(i);
    TimeSeriesChart chart(FactorCharts::fundingRateLineChart(rows));
    const QStringList labels = labelsOf(chart, Qt::Vertical);
    // On failure, QVERIFY2 prints every label found.
    QVERIFY2(labels.contains(QStringLiteral("0.0100%")), qPrintable(labels.join(QLatin1Char(' '))));
    // Each value-scale mark must appear on the axis as formatPercentageValue renders its position.
    for (const ChartAxisMark &mark : chart.valueScale().marks())
        QVERIFY(labels.contains(FactorCharts::formatPercentageValue(mark.position)));
}

void FactorChartsTest::timeAxisReadsLikeTimeLabels()
{
    ConsoleCapture console;
    // 200 rows span 199 steps of 900 seconds, which is enough to need thinned time labels.
    const ChartSpec spec = FactorCharts::factorBarChart(QStringLiteral("成交量"), volumeOnly(200));
    console.restore();
    TimeSeriesChart chart(spec);
    const QList<ChartAxisMark> marks = chart.timeScale().marks(6, QTimeZone());
    QVERIFY(!marks.isEmpty() && marks.size() <= 6);
    QStringList expected;
    for (const ChartAxisMark &mark : marks) {
        // A mark's position counts slots from the scale origin. Multiplying by the slot length in
        // seconds and rounding gives the epoch second that the label should show.
        const qint64 time =
            chart.timeScale().origin() + std::llround(mark.position * double(chart.timeScale().slotSeconds()));
        expected.append(FactorCharts::formatTimeLabel(QDateTime::fromSecsSinceEpoch(time)));
    }
    // The horizontal labels must equal these times, in the same order.
    QCOMPARE(labelsOf(chart, Qt::Horizontal), expected);
}

void FactorChartsTest::formatters_data()
{
    // 0 selects formatValue, 1 the volatility formatter, 2 the percentage formatter, and anything
    // else the ratio formatter.
    QTest::addColumn<int>("formatter");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("999") << 0 << 999.0 << "999";
    // 999.6 is below 1000, so it gets no suffix and is rounded to a whole number.
    QTest::newRow("999.6 rounds without a suffix") << 0 << 999.6 << "1000";
    QTest::newRow("1000") << 0 << 1000.0 << "1.0K";
    // 999999 is below a million, so it stays in thousands: 999.999 rounds to 1000.0K.
    QTest::newRow("999999 stays in thousands") << 0 << 999999.0 << "1000.0K";
    QTest::newRow("1.5 million") << 0 << 1.5e6 << "1.5M";
    QTest::newRow("2 billion") << 0 << 2e9 << "2.0B";
    QTest::newRow("zero") << 0 << 0.0 << "0";
    // Negative values get no suffix and print whole: -2.5e9 reads -2500000000.
    QTest::newRow("negative, whole, no suffix") << 0 << -2.5e9 << "-2500000000";
    QTest::newRow("volatility") << 1 << 2.5 << "2.50%";
    // Two decimals, with 0.005 reaching 0.01.
    QTest::newRow("volatility rounding") << 1 << 0.005 << "0.01%";
    QTest::newRow("funding percent") << 2 << 0.01 << "0.0100%";
    QTest::newRow("negative funding percent") << 2 << -0.02 << "-0.0200%";
    QTest::newRow("ratio") << 3 << 1.2 << "1.200";
    // Three decimals, with 0.9996 reaching 1.000.
    QTest::newRow("ratio rounding") << 3 << 0.9996 << "1.000";
}

void FactorChartsTest::formatters()
{
    QFETCH(int, formatter);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Whatever the machine's locale, the decimal point is a full stop.
    QLocale::setDefault(QLocale(QLocale::German));
    QString actual;
    switch (formatter) {
    case 0:
        actual = FactorCharts::formatValue(value);
        break;
    case 1:
        actual = FactorCharts::formatVolatilityValue(value);
        break;
    case 2:
        actual = FactorCharts::formatPercentageValue(value);
        break;
    default:
        actual = FactorCharts::formatRatioValue(value);
        break;
    }
    // The default locale is put back before the comparison, so a failure cannot leave German as
    // the default for later tests.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(actual, text);
}

void FactorChartsTest::timeLabels_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("label");

    // Labels read month-day hours:minutes, with no year.
    QTest::newRow("5 March, 14:07") << QDateTime(QDate(2024, 3, 5), QTime(14, 7)) << "03-05 14:07";
    QTest::newRow("midnight, 31 December") << QDateTime(QDate(2023, 12, 31), QTime(0, 0)) << "12-31 00:00";
    // Seconds are cut off, not rounded: 23:59:59 reads 23:59.
    QTest::newRow("seconds dropped") << QDateTime(QDate(2024, 6, 10), QTime(23, 59, 59)) << "06-10 23:59";
}

void FactorChartsTest::timeLabels()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, label);
    // A QDateTime built from only a date and a time is local time, so the expected label is the
    // local wall-clock reading.
    QCOMPARE(FactorCharts::formatTimeLabel(time), label);
    // The same moment given in UTC reads in local time.
    QCOMPARE(FactorCharts::formatTimeLabel(time.toUTC()), label);
}

// The .moc include after it supplies the meta-object code that Q_OBJECT needs for a class declared
// in a .cpp file.
VANTOREL_TEST(FactorChartsTest)
#include "FactorChartsTest.moc"
