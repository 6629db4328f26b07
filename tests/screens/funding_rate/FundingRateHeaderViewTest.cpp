/*
 * Checks FundingRateHeaderView::riskGrade as a pure function of the number of contracts found, in
 * one data-driven Qt Test case. The rows sit on both sides of each band edge: 0 gets the low
 * grade, 1 through 4 the middle grade and 5 upward the high grade. Each grade carries its own
 * description and colour.
 */
#include "FundingRateViewTests.h"

#include "kit/DesignSystem.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "support/QtTestRun.h"

#include <QTest>

using namespace DesignSystem;

void FundingRateHeaderViewTest::riskGradeByCount_data()
{
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QColor>("color");
    QTest::newRow("none") << 0 << "低" << "市场稳定" << Colors::success();
    QTest::newRow("one") << 1 << "中" << "有一些机会" << Colors::warning();
    QTest::newRow("four") << 4 << "中" << "有一些机会" << Colors::warning();
    QTest::newRow("five") << 5 << "高" << "高波动性" << Colors::error();
    QTest::newRow("many") << 40 << "高" << "高波动性" << Colors::error();
}

void FundingRateHeaderViewTest::riskGradeByCount()
{
    QFETCH(int, found);
    QFETCH(QString, level);
    QFETCH(QString, description);
    QFETCH(QColor, color);
    const FundingRateHeaderView::RiskGrade grade = FundingRateHeaderView::riskGrade(std::size_t(found));
    QCOMPARE(grade.level, level);
    QCOMPARE(grade.description, description);
    QCOMPARE(grade.color, color);
}

VANTOREL_TEST(FundingRateHeaderViewTest)
