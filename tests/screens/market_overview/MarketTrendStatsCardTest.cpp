/*
 * Checks MarketTrendStatsCard from the outside. The data-driven test builds a card from a rising,
 * a falling and a total count. It then reads each named TextLabel child for its text and colour,
 * and reads the two segment widths from the card's bar. The second test shows the card at a real
 * size and calls setCounts. It checks that the same label and bar objects now carry the new
 * figures. Both tests find labels through the two helpers, by object name.
 */
#include "MarketOverviewViewTests.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"
#include "screens/market_overview/MarketTrendBar.h"
#include "screens/market_overview/MarketTrendStatsCard.h"

#include <QTest>

using namespace DesignSystem;

namespace {

// The label must exist under exactly this object name, because the result of findChild is used at
// once.
QString text(const QWidget &card, const char *name)
{
    return card.findChild<TextLabel *>(QString::fromLatin1(name))->text();
}

// Same lookup as text(), but it returns the label's colour so the tests can compare it with the
// DesignSystem palette.
QColor colour(const QWidget &card, const char *name)
{
    return card.findChild<TextLabel *>(QString::fromLatin1(name))->color();
}

} // namespace

// The two segments share 250 points, and each segment gets count divided by total. For 3 and 1 of
// 4, that is 0.75 × 250 = 187.5 and 0.25 × 250 = 62.5. Shares divide by the given total, not by
// rising plus falling. That is why the last row's 3 and 2 of 4 read 75% and 50%.
void MarketTrendStatsCardTest::countsSharesAndBar_data()
{
    QTest::addColumn<qint64>("rising");
    QTest::addColumn<qint64>("falling");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("risingShare");
    QTest::addColumn<QString>("fallingShare");
    QTest::addColumn<double>("risingWidth");
    QTest::addColumn<double>("fallingWidth");

    QTest::newRow("three to one") << qint64(3) << qint64(1) << qint64(4) << "75.0%" << "25.0%" << 187.5 << 62.5;
    // A total of zero or below gives 0.0% on both shares and zero-width segments, so nothing is
    // divided by it.
    QTest::newRow("zero total") << qint64(0) << qint64(0) << qint64(0) << "0.0%" << "0.0%" << 0.0 << 0.0;
    QTest::newRow("negative total") << qint64(2) << qint64(1) << qint64(-3) << "0.0%" << "0.0%" << 0.0 << 0.0;
    // The share texts are rounded to one decimal, 2 of 3 reading "66.7%", while the widths keep
    // the exact 500/3 and 250/3.
    QTest::newRow("texts round, widths do not")
        << qint64(2) << qint64(1) << qint64(3) << "66.7%" << "33.3%" << 500.0 / 3.0 << 250.0 / 3.0;
    // The count text must equal QString::number(1234), which is "1234" with no group separator.
    QTest::newRow("no grouping") << qint64(1234) << qint64(0) << qint64(1234) << "100.0%" << "0.0%" << 250.0 << 0.0;
    // The widths are not clamped either: 187.5 + 125 = 312.5 points, beyond the 250 the segments
    // share.
    QTest::newRow("a short total is not capped")
        << qint64(3) << qint64(2) << qint64(4) << "75.0%" << "50.0%" << 187.5 << 125.0;
}

void MarketTrendStatsCardTest::countsSharesAndBar()
{
    QFETCH(qint64, rising);
    QFETCH(qint64, falling);
    QFETCH(qint64, total);
    QFETCH(QString, risingShare);
    QFETCH(QString, fallingShare);
    QFETCH(double, risingWidth);
    QFETCH(double, fallingWidth);

    // The card needs no exchange or model: its figures come straight from the constructor.
    MarketTrendStatsCard card(rising, falling, total);
    QCOMPARE(text(card, "cardTitle"), QStringLiteral("市场涨跌统计"));
    QCOMPARE(text(card, "cardSubtitle"), QStringLiteral("当日合约涨跌数量统计"));
    QCOMPARE(text(card, "risingLabel"), QStringLiteral("上涨"));
    QCOMPARE(text(card, "fallingLabel"), QStringLiteral("下跌"));
    QCOMPARE(text(card, "totalLabel"), QStringLiteral("总计"));
    QCOMPARE(text(card, "risingCount"), QString::number(rising));
    QCOMPARE(text(card, "fallingCount"), QString::number(falling));
    QCOMPARE(text(card, "totalCount"), QString::number(total));
    QCOMPARE(text(card, "risingShare"), risingShare);
    QCOMPARE(text(card, "fallingShare"), fallingShare);
    // The total's share text is fixed at "100%", even in the zero and negative rows.
    QCOMPARE(text(card, "totalShare"), QStringLiteral("100%"));

    QCOMPARE(colour(card, "risingCount"), Colors::success());
    QCOMPARE(colour(card, "risingShare"), Colors::success());
    QCOMPARE(colour(card, "fallingCount"), Colors::error());
    QCOMPARE(colour(card, "fallingShare"), Colors::error());
    QCOMPARE(colour(card, "totalCount"), Colors::textPrimary());
    QCOMPARE(colour(card, "totalShare"), Colors::textSecondary());

    // QCOMPARE on doubles is a fuzzy comparison in QTest, so the computed 500/3 matches the row's
    // value.
    QCOMPARE(card.bar()->risingWidth(), risingWidth);
    QCOMPARE(card.bar()->fallingWidth(), fallingWidth);
}

void MarketTrendStatsCardTest::newCountsUpdateInPlace()
{
    MarketTrendStatsCard card(3, 1, 4);
    // The card is shown 700 wide so the layout gives the bar a real width to compare with the
    // card's.
    card.resize(700, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    auto *count = card.findChild<TextLabel *>(QStringLiteral("risingCount"));
    MarketTrendBar *bar = card.bar();

    card.setCounts(1, 3, 4);
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("risingCount")), count);
    QCOMPARE(card.bar(), bar);
    QCOMPARE(count->text(), QStringLiteral("1"));
    QCOMPARE(text(card, "fallingShare"), QStringLiteral("75.0%"));
    QCOMPARE(bar->risingWidth(), 62.5);
    QCOMPARE(bar->fallingWidth(), 187.5);
    // The track runs on to the card's content edge, past the 250 points of the segments.
    QCOMPARE(bar->width(), card.width() - 64);
}

VANTOREL_TEST(MarketTrendStatsCardTest)
