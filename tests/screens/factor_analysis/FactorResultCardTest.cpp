/*
 * Checks how FactorResultCard shows one FactorAnalysisResult: the IC headline and its colour, six
 * labelled statistic figures, the significance badge, and whether a chart slot exists for the
 * factor name. Every card gets an empty row list from noRows, so only the result's fields decide
 * what appears. resultOf fixes the name and significance, so the figure tests vary the numbers
 * alone.
 */
#include "kit/DesignSystem.h"
#include "kit/StatisticItem.h"
#include "kit/TextLabel.h"
#include "kit/InfoBadge.h"
#include "kit/charts/ChartSlot.h"
#include "kit/charts/TimeSeriesChart.h"
#include "screens/factor_analysis/FactorResultCard.h"
#include "support/ConsoleCapture.h"
#include "support/QtTestRun.h"

#include <QtTest>

#include <limits>

using namespace DesignSystem;

// Lets a whole result travel through a QTest data column.
Q_DECLARE_METATYPE(FactorAnalysisResult)

namespace {

// Feed the rows that check non-finite figures.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

FactorAnalysisResult resultOf(double ic, double ir, double icir, double tValue, double sharpe, double drawdown,
                              double pValue)
{
    FactorAnalysisResult result;
    result.factorName = "成交量";
    result.significance = "显著";
    result.ic = ic;
    result.ir = ir;
    result.icir = icir;
    result.tValue = tValue;
    result.sharpeRatio = sharpe;
    result.maxDrawdown = drawdown;
    result.pValue = pValue;
    return result;
}

// Each call makes a new empty list that the card holds through a shared pointer to const.
std::shared_ptr<const std::vector<FactorData>> noRows()
{
    return std::make_shared<const std::vector<FactorData>>();
}

// Collects each StatisticItem's label or value in the order findChildren returns them.
QStringList statisticsOf(const QWidget &card, bool labels)
{
    QStringList texts;
    for (const StatisticItem *item : card.findChildren<StatisticItem *>())
        texts.append(labels ? item->label() : item->value());
    return texts;
}

} // namespace

// The card of one factor's result.
class FactorResultCardTest : public QObject
{
    Q_OBJECT

private slots:
    void figuresAndTheirColour_data();
    void figuresAndTheirColour();
    void significanceColours_data();
    void significanceColours();
    void chartByFactorName_data();
    void chartByFactorName();
};

void FactorResultCardTest::figuresAndTheirColour_data()
{
    QTest::addColumn<FactorAnalysisResult>("result");
    QTest::addColumn<QString>("ic");
    QTest::addColumn<QColor>("icColor");
    QTest::addColumn<QStringList>("figures");

    // Each figure keeps its own precision: IR 3 places, IC-IR 4, t 2, Sharpe 3, drawdown as a
    // two-place percent (0.1234 reads 12.34%) and p 3 (0.0004 reads 0.000). An IC of exactly zero
    // still gets the success colour.
    QTest::newRow("zero IC is success") << resultOf(0, 0.12345, 0.5, 2.5, 1, 0.1234, 0.0004) << "0.0000"
                                        << Colors::success()
                                        << QStringList{"0.123", "0.5000", "2.50", "1.000", "12.34%", "0.000"};
    // A negative IC takes the warning colour, and -3.456 rounds to -3.46.
    QTest::newRow("negative IC is a warning")
        << resultOf(-0.01234, -1.5, -0.25, -3.456, -0.5, 0, 1) << "-0.0123" << Colors::warning()
        << QStringList{"-1.500", "-0.2500", "-3.46", "-0.500", "0.00%", "1.000"};
    // -0.00004 shows as -0.0000 in the warning colour, so the colour follows the raw value, not
    // the rounded text.
    QTest::newRow("IC rounding to zero from below") << resultOf(-0.00004, 0, 0, 0, 0, 0, 0) << "-0.0000"
                                                    << Colors::warning()
                                                    << QStringList{"0.000", "0.0000", "0.00", "0.000", "0.00%", "0.000"};
    // Numbers that are not finite never show as nan or inf.
    QTest::newRow("undefined figures") << resultOf(kNaN, kInf, -kInf, kNaN, kNaN, kInf, kNaN) << "—"
                                       << Colors::warning() << QStringList{"—", "—", "—", "—", "—", "—"};
    QTest::newRow("infinite IC is not below zero")
        << resultOf(kInf, 0, 0, 0, 0, 0, 0) << "—" << Colors::success()
        << QStringList{"0.000", "0.0000", "0.00", "0.000", "0.00%", "0.000"};
}

void FactorResultCardTest::figuresAndTheirColour()
{
    QFETCH(FactorAnalysisResult, result);
    QFETCH(QString, ic);
    QFETCH(QColor, icColor);
    QFETCH(QStringList, figures);

    FactorResultCard card(result, noRows());
    // The headline shows the IC, under the caption IC, beside the factor name.
    QCOMPARE(card.valueLabel()->text(), ic);
    QCOMPARE(card.valueLabel()->color(), icColor);
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardValueCaption"))->text(), QStringLiteral("IC"));
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardName"))->text(), QStringLiteral("成交量"));
    // The labels keep this order whatever the figures are.
    QCOMPARE(statisticsOf(card, true), (QStringList{"IR", "IC-IR", "t值", "夏普比", "最大回撤", "p值"}));
    QCOMPARE(statisticsOf(card, false), figures);
}

void FactorResultCardTest::significanceColours_data()
{
    QTest::addColumn<QString>("significance");
    QTest::addColumn<QColor>("color");

    // Only these exact texts map to a colour, and anything else falls back to the tertiary text
    // colour.
    QTest::newRow("highly significant") << "高度显著" << Colors::success();
    QTest::newRow("significant") << "显著" << Colors::primary();
    QTest::newRow("marginal") << "边缘显著" << Colors::warning();
    QTest::newRow("not significant") << "不显著" << Colors::textTertiary();
    // The trailing space stops the match.
    QTest::newRow("compared whole") << "显著 " << Colors::textTertiary();
    QTest::newRow("empty") << "" << Colors::textTertiary();
}

void FactorResultCardTest::significanceColours()
{
    QFETCH(QString, significance);
    QFETCH(QColor, color);
    QCOMPARE(FactorResultCard::significanceColor(significance), color);

    FactorAnalysisResult result;
    result.factorName = "成交量";
    // The result holds the significance as a std::string.
    result.significance = significance.toStdString();
    FactorResultCard card(result, noRows());
    // The badge shows the significance as given, even when it is empty or unmatched.
    QCOMPARE(card.badge()->text(), significance);
    QCOMPARE(card.badge()->color(), color);
    // Padded 6 by 2 on its colour at 0.2, corner radius 3, with no hover help.
    QCOMPARE(card.badge()->look().padding, QMarginsF(6, 2, 6, 2));
    QCOMPARE(card.badge()->look().cornerRadius, 3.0);
    QCOMPARE(card.badge()->look().fillOpacity, 0.2);
    QCOMPARE(card.badge()->toolTip(), QString());
}

void FactorResultCardTest::chartByFactorName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasChart");
    QTest::addColumn<int>("kind");

    QTest::newRow("volume") << "成交量" << true << int(ChartMark::Kind::bars);
    QTest::newRow("open interest as volume") << "持仓量" << true << int(ChartMark::Kind::bars);
    QTest::newRow("volatility") << "波动率" << true << int(ChartMark::Kind::lineOverArea);
    QTest::newRow("funding rate") << "资金费率" << true << int(ChartMark::Kind::lineOverArea);
    QTest::newRow("account ratio") << "大户账户数多空比" << true << int(ChartMark::Kind::lineOverArea);
    QTest::newRow("position ratio") << "大户持仓量多空比" << true << int(ChartMark::Kind::lineOverArea);
    // The kind is unused when there is no chart.
    QTest::newRow("another name") << "动量" << false << -1;
}

void FactorResultCardTest::chartByFactorName()
{
    QFETCH(QString, name);
    QFETCH(bool, hasChart);
    QFETCH(int, kind);

    FactorAnalysisResult result;
    result.factorName = name.toStdString();
    FactorResultCard card(result, noRows());
    // The chartless card differs only in its name, so any height difference between the two comes
    // from the chart alone.
    FactorAnalysisResult without = result;
    without.factorName = "动量";
    FactorResultCard chartless(without, noRows());

    QCOMPARE(card.chart() != nullptr, hasChart);
    if (!hasChart)
        return;
    // The chart takes its 120 points and one gap; a card without one is that much shorter.
    QCOMPARE(card.sizeHint().height() - chartless.sizeHint().height(),
             FactorResultCard::kChartHeight + int(Spacing::md));
    // A new card holds an unbuilt ChartSlot, and build() is what creates the TimeSeriesChart, with
    // its console output captured.
    auto *slot = qobject_cast<ChartSlot *>(card.chart());
    QVERIFY(slot && !slot->isBuilt());
    ConsoleCapture console;
    slot->build();
    console.restore();
    auto *chart = qobject_cast<TimeSeriesChart *>(slot->chart());
    QVERIFY(chart);
    QCOMPARE(int(chart->spec().marks.first().kind), kind);
}

VANTOREL_TEST(FactorResultCardTest)
#include "FactorResultCardTest.moc"
