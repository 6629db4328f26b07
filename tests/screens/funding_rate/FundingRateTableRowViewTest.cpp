/*
 * Tests FundingRateTableRowView's static helpers for risk band, percent text and funding-time text
 * as pure functions over data rows. A further case places one row inside a FundingRateTable and
 * checks it against the column header. The row shows the rate string exactly as received. Its
 * column rectangles must line up with the header's titles at two table widths.
 */
#include "FundingRateViewTests.h"

#include "kit/DesignSystem.h"
#include "screens/funding_rate/FundingRateTable.h"
#include "screens/funding_rate/FundingRateTableHeaderView.h"
#include "screens/funding_rate/FundingRateTableRowView.h"
#include "support/QtTestRun.h"

#include <QDateTime>
#include <QTest>

using namespace DesignSystem;

void FundingRateTableRowViewTest::riskBandsAtTheirEdges_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QColor>("color");
    // A band's edge value belongs to the calmer band: -2.0 is already high rather than the top
    // band, and -1.0 is the middle band. Values a hair below each edge fall into the riskier band.
    QTest::newRow("-2.5") << -2.5 << "极高" << Colors::error();
    QTest::newRow("just below -2") << -2.0000001 << "极高" << Colors::error();
    QTest::newRow("exactly -2") << -2.0 << "高" << Colors::warning();
    QTest::newRow("-1.5") << -1.5 << "高" << Colors::warning();
    QTest::newRow("just below -1") << -1.0000001 << "高" << Colors::warning();
    QTest::newRow("exactly -1") << -1.0 << "中等" << Colors::info();
    QTest::newRow("-0.15") << -0.15 << "中等" << Colors::info();
}

void FundingRateTableRowViewTest::riskBandsAtTheirEdges()
{
    QFETCH(double, percent);
    QFETCH(QString, level);
    QFETCH(QColor, color);
    const FundingRateTableRowView::Risk risk = FundingRateTableRowView::riskFor(percent);
    QCOMPARE(risk.level, level);
    QCOMPARE(risk.color, color);
}

void FundingRateTableRowViewTest::percentHasThreeDecimals_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("-2.5") << -2.5 << "-2.500%";
    // Three decimals with rounding: -1.23456 becomes -1.235%, and -0.10001 becomes -0.100%.
    QTest::newRow("rounded by the format") << -1.23456 << "-1.235%";
    QTest::newRow("just past the threshold") << -0.10001 << "-0.100%";
    QTest::newRow("-0.15") << -0.15 << "-0.150%";
    QTest::newRow("large") << -123.4567 << "-123.457%";
}

void FundingRateTableRowViewTest::percentHasThreeDecimals()
{
    QFETCH(double, percent);
    QFETCH(QString, text);
    QCOMPARE(FundingRateTableRowView::formatPercent(percent), text);
}

void FundingRateTableRowViewTest::fundingTimeIsLocalMonthDayHourMinute_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    // One instant, 08:00 UTC, shown in four zones. Honolulu, at UTC-10, lands on 22:00 of the
    // previous day, so the month and day must come from the local date.
    QTest::newRow("UTC+8") << QByteArray("Asia/Shanghai") << "01-01 16:00";
    QTest::newRow("UTC") << QByteArray("UTC") << "01-01 08:00";
    QTest::newRow("UTC-5") << QByteArray("America/New_York") << "01-01 03:00";
    QTest::newRow("UTC-10, the day before") << QByteArray("Pacific/Honolulu") << "12-31 22:00";
}

void FundingRateTableRowViewTest::fundingTimeIsLocalMonthDayHourMinute()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    // 08:00 UTC on 1 January; the seconds do not show.
    const int64_t seconds = QDateTime(QDate(2024, 1, 1), QTime(8, 0, 59), QTimeZone::utc()).toSecsSinceEpoch();
    const QTimeZone timeZone(zone);
    QVERIFY(timeZone.isValid());
    QCOMPARE(FundingRateTableRowView::formatFundingTime(seconds, timeZone), text);
}

void FundingRateTableRowViewTest::rowShowsTheRateAsReceivedOnTheHeadersGrid()
{
    FundingRateTable table;
    // The record gives the symbol, the rate string as received, the percent and the funding time
    // in epoch seconds. The row shows the string unchanged, while the percent drives the percent
    // text and the risk badge: -2.5 falls in the top band.
    table.setRecords({{"XUSDT", "-0.02500000", -2.5, 1'700'000'000}});
    table.show();
    FundingRateTableRowView *row = table.rowView("XUSDT");
    QVERIFY(row);
    QCOMPARE(row->fundingData().fundingRate, std::string("-0.02500000"));
    QCOMPARE(row->percentText(), QStringLiteral("-2.500%"));
    QCOMPARE(row->risk().level, QStringLiteral("极高"));
    QCOMPARE(row->fundingTimeText(), FundingRateTableRowView::formatFundingTime(1'700'000'000));

    FundingRateTableHeaderView *header = table.headerView();
    QCOMPARE(header->titles(), (QStringList{QStringLiteral("合约"), QStringLiteral("资金费率"), QStringLiteral("费率百分比"),
                                            QStringLiteral("下次交割时间"), QStringLiteral("风险等级")}));
    // Each of the two widths goes through processEvents, so the resize lays out both the header
    // and the row before anything is measured.
    for (const int width : {800, 1400}) {
        table.resize(width, 500);
        QCoreApplication::processEvents();
        const TableColumns grid = FundingRateTableRowView::columns();
        for (std::size_t index = 0; index < grid.count(); ++index) {
            // Both rectangles are translated by their widget's position into the table's
            // coordinates, so their left edges and widths compare directly.
            const QRectF title = header->columnRect(index).translated(header->pos());
            const QRectF value = grid.column(index, row->contentRect()).translated(row->pos());
            QCOMPARE(value.left(), title.left());
            QCOMPARE(value.width(), title.width());
        }
    }
    // After the last resize to 1400, the funding-time column at index 3 is 150 wide.
    QCOMPARE(header->columnRect(3).width(), 150.0);
}

VANTOREL_TEST(FundingRateTableRowViewTest)
