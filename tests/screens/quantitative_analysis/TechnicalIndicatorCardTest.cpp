/*
 * Tests TechnicalIndicatorCard: how the current value and the six statistics are formatted and
 * coloured, what an empty result shows, and how the chart slot is sized by indicator name. It also
 * covers the colour and look of the signal badge, and where the MACD chart's parts sit inside a
 * shown card. resultOf fixes every text field so only the numbers vary, and barsOf builds shared
 * bar lists. The last test shows a card over 500 bars and waits for its chart slot to be built
 * before measuring.
 */
#include "analysis/TechnicalEngine.h"
#include "kit/DesignSystem.h"
#include "kit/StatisticItem.h"
#include "kit/TextLabel.h"
#include "kit/InfoBadge.h"
#include "kit/charts/ChartLegendRow.h"
#include "kit/charts/ChartSlot.h"
#include "kit/charts/ChartStack.h"
#include "kit/charts/TimeSeriesChart.h"
#include "screens/quantitative_analysis/TechnicalCharts.h"
#include "screens/quantitative_analysis/TechnicalIndicatorCard.h"
#include "support/QtTestRun.h"

#include <QtTest>

#include <limits>

using namespace DesignSystem;

// Lets a whole TechnicalIndicatorResult be a column of test data.
Q_DECLARE_METATYPE(TechnicalIndicatorResult)

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Only the four numbers vary. Signal, trend, recommendation and risk are fixed, and so are their
// expected texts.
TechnicalIndicatorResult resultOf(double current, double strength, double accuracy, double confidence)
{
    TechnicalIndicatorResult result;
    result.indicatorName = "StochRSI";
    result.signal = "买入";
    result.currentValue = current;
    result.signalStrength = strength;
    result.accuracy = accuracy;
    result.confidence = confidence;
    result.trend = "上升";
    result.recommendation = "建议买入";
    result.riskLevel = "中";
    return result;
}

// Closes wobble around 60000 with periods 7 and 5, so MACD has something to follow. For example, i
// = 6 gives 60000 + 300 - 20 = 60280.
std::shared_ptr<const std::vector<QuantitativeFactorData>> barsOf(int count)
{
    auto rows = std::make_shared<std::vector<QuantitativeFactorData>>();
    for (int i = 0; i < count; ++i) {
        QuantitativeFactorData row;
        row.timestamp = 1'717'991'999 + i * 900;
        row.close = row.price = 60000 + 50 * (i % 7) - 20 * (i % 5);
        rows->push_back(row);
    }
    return rows;
}

// Collects the labels or the values of every StatisticItem, in the order findChildren returns
// them.
QStringList statisticsOf(const QWidget &card, bool labels)
{
    QStringList texts;
    for (const StatisticItem *item : card.findChildren<StatisticItem *>())
        texts.append(labels ? item->label() : item->value());
    return texts;
}

// The part's rectangle in the card's coordinates.
QRect inCard(const QWidget &card, const QWidget *part)
{
    // Maps the part's origin into the card so that rectangles from different parents can be
    // compared.
    return QRect(part->mapTo(&card, QPoint()), part->size());
}

} // namespace

// The card of one indicator's result.
class TechnicalIndicatorCardTest : public QObject
{
    Q_OBJECT

private slots:
    void figuresAndTheirColour_data();
    void figuresAndTheirColour();
    void emptyResultKeepsItsChart_data();
    void emptyResultKeepsItsChart();
    void signalColours_data();
    void signalColours();
    void everyPartOfTheMacdChartLiesWholeInsideTheCard();
};

// The current value has four decimals, success colour when zero or positive and warning colour
// when negative. Strength has three decimals, and accuracy and confidence show as percentages to
// one decimal: 0.625 becomes 62.5%.
void TechnicalIndicatorCardTest::figuresAndTheirColour_data()
{
    QTest::addColumn<TechnicalIndicatorResult>("result");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QColor>("currentColor");
    QTest::addColumn<QStringList>("figures");

    QTest::newRow("zero is success") << resultOf(0, 1, 0.5, 0.625) << "0.0000" << Colors::success()
                                     << QStringList{"1.000", "50.0%", "上升", "建议买入", "62.5%", "中"};
    QTest::newRow("negative is a warning") << resultOf(-12.3456, 0.1234, 1, 0) << "-12.3456" << Colors::warning()
                                           << QStringList{"0.123", "100.0%", "上升", "建议买入", "0.0%", "中"};
    // Figures are shown as the result holds them, unclamped.
    QTest::newRow("out of range") << resultOf(0.5, 1.5, 1.25, -0.1) << "0.5000" << Colors::success()
                                  << QStringList{"1.500", "125.0%", "上升", "建议买入", "-10.0%", "中"};
    // NaN and infinity both show a dash, and a NaN current value takes the warning colour.
    QTest::newRow("not finite") << resultOf(kNaN, kNaN, std::numeric_limits<double>::infinity(), kNaN) << "—"
                                << Colors::warning() << QStringList{"—", "—", "上升", "建议买入", "—", "中"};
}

void TechnicalIndicatorCardTest::figuresAndTheirColour()
{
    QFETCH(TechnicalIndicatorResult, result);
    QFETCH(QString, current);
    QFETCH(QColor, currentColor);
    QFETCH(QStringList, figures);

    // No bars: the figures do not depend on the chart's data.
    TechnicalIndicatorCard card(result, barsOf(0));
    QCOMPARE(card.valueLabel()->text(), current);
    QCOMPARE(card.valueLabel()->color(), currentColor);
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardValueCaption"))->text(), QStringLiteral("当前值"));
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardName"))->text(), QStringLiteral("StochRSI"));
    QCOMPARE(statisticsOf(card, true), (QStringList{"信号强度", "准确率", "趋势", "建议操作", "置信度", "风险等级"}));
    QCOMPARE(statisticsOf(card, false), figures);
}

// The chart slot's height follows the indicator name: the MACD chart height for "MACD", the
// standard height for any other name.
void TechnicalIndicatorCardTest::emptyResultKeepsItsChart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chartHeight");

    QTest::newRow("MACD") << "MACD" << TechnicalCharts::macdChartHeight();
    QTest::newRow("StochRSI") << "StochRSI" << TechnicalCharts::kStandardHeight;
    QTest::newRow("another name") << "RSI" << TechnicalCharts::kStandardHeight;
}

void TechnicalIndicatorCardTest::emptyResultKeepsItsChart()
{
    QFETCH(QString, name);
    QFETCH(int, chartHeight);

    // An empty result shows no signal, zero figures and fallback texts.
    TechnicalIndicatorCard card(vantorel::technical::createEmptyResult(name.toStdString()), barsOf(0));
    QCOMPARE(card.badge()->text(), QStringLiteral("无信号"));
    QCOMPARE(card.badge()->color(), Colors::textTertiary());
    QCOMPARE(card.valueLabel()->text(), QStringLiteral("0.0000"));
    QCOMPARE(card.valueLabel()->color(), Colors::success());
    QCOMPARE(statisticsOf(card, false), (QStringList{"0.000", "0.0%", "无趋势", "数据不足", "0.0%", "未知"}));

    auto *slot = qobject_cast<ChartSlot *>(card.chart());
    QVERIFY(slot);
    QCOMPARE(slot->height(), chartHeight);
    // Builds the slot's chart so that its contents can be inspected.
    slot->build();
    // MACD gets its legend with a zero value. Other names get an empty time-series chart.
    if (name == QStringLiteral("MACD")) {
        QVERIFY(slot->chart()->findChild<ChartLegendRow *>(QStringLiteral("macdLegend")));
        QCOMPARE(slot->chart()->findChild<ChartLegendRow *>()->trailingText(), QStringLiteral("MACD: 0.0000"));
    } else {
        auto *chart = qobject_cast<TimeSeriesChart *>(slot->chart());
        QVERIFY(chart && chart->isEmpty());
    }
}

// Buy signals are success-coloured, hold is primary and sell signals are warnings. Any other text,
// including "买入" with a trailing space, falls to the tertiary text colour.
void TechnicalIndicatorCardTest::signalColours_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QColor>("color");

    QTest::newRow("strong buy") << "强烈买入" << Colors::success();
    QTest::newRow("buy") << "买入" << Colors::success();
    QTest::newRow("hold") << "持有" << Colors::primary();
    QTest::newRow("sell") << "卖出" << Colors::warning();
    QTest::newRow("strong sell") << "强烈卖出" << Colors::warning();
    QTest::newRow("no signal") << "无信号" << Colors::textTertiary();
    QTest::newRow("compared whole") << "买入 " << Colors::textTertiary();
}

void TechnicalIndicatorCardTest::signalColours()
{
    QFETCH(QString, signal);
    QFETCH(QColor, color);
    QCOMPARE(TechnicalIndicatorCard::signalColor(signal), color);
    TechnicalIndicatorResult result = resultOf(0, 0, 0, 0);
    result.signal = signal.toStdString();
    TechnicalIndicatorCard card(result, barsOf(0));
    QCOMPARE(card.badge()->text(), signal);
    QCOMPARE(card.badge()->color(), color);
    // Padded 6 by 2 on its colour at 0.2, corner radius 3, with no hover help.
    QCOMPARE(card.badge()->look().padding, QMarginsF(6, 2, 6, 2));
    QCOMPARE(card.badge()->look().cornerRadius, 3.0);
    QCOMPARE(card.badge()->look().fillOpacity, 0.2);
    QCOMPARE(card.badge()->toolTip(), QString());
}

// A MACD result over 500 bars, shown 760 wide. The slot builds its chart after showing, hence the
// wait.
void TechnicalIndicatorCardTest::everyPartOfTheMacdChartLiesWholeInsideTheCard()
{
    const auto rows = barsOf(500);
    std::vector<double> prices;
    for (const QuantitativeFactorData &row : *rows)
        prices.push_back(row.close);
    TechnicalIndicatorCard card(vantorel::technical::calculateMACD(prices), rows);
    card.resize(760, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    auto *slot = qobject_cast<ChartSlot *>(card.chart());
    QTRY_VERIFY(slot->isBuilt());

    const QWidget *legend = card.findChild<ChartLegendRow *>(QStringLiteral("macdLegend"));
    const QWidget *body = card.findChild<ChartStack *>(QStringLiteral("macdChartBody"));
    const QWidget *lines = card.findChild<TimeSeriesChart *>(QStringLiteral("macdLinesChart"));
    const QWidget *histogram = card.findChild<TimeSeriesChart *>(QStringLiteral("macdHistogramChart"));
    QVERIFY(legend && body && lines && histogram);
    // Every part whole, at its own height, inside the card's chart place and one below the other.
    const QRect place = inCard(card, slot);
    for (const QWidget *part : {legend, body, lines, histogram})
        QVERIFY2(place.contains(inCard(card, part)), part->objectName().toLatin1());
    QCOMPARE(lines->height(), TechnicalCharts::kLinesHeight);
    QCOMPARE(histogram->height(), TechnicalCharts::kHistogramHeight);
    QCOMPARE(legend->height(), legend->sizeHint().height());
    // QRect::bottom() is top + height - 1, so subtracting one more leaves the pixel gap between
    // the legend and the body.
    QCOMPARE(inCard(card, body).top() - inCard(card, legend).bottom() - 1, TechnicalCharts::kLegendGap);
    // The histogram chart starts on the row directly below the lines chart.
    QCOMPARE(inCard(card, histogram).top(), inCard(card, lines).bottom() + 1);
    // The figures follow below the chart, not over it.
    for (const StatisticItem *item : card.findChildren<StatisticItem *>())
        QVERIFY(inCard(card, item).top() > place.bottom());
}

VANTOREL_TEST(TechnicalIndicatorCardTest)
#include "TechnicalIndicatorCardTest.moc"
