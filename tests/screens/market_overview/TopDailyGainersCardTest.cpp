/*
 * Checks TopDailyGainersCard. The checks cover the empty state, the texts and colours of a row
 * built from one contract, rank and order across a longer list, and whether rows are reused when
 * setGainers is called again. Rows come from the card's rowList(), and their labels are looked up
 * by object name. The helpers fall back to placeholder values when a label is absent, so a missing
 * label fails a comparison with its name shown instead of stopping the run.
 */
#include "MarketOverviewViewTests.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"
#include "screens/market_overview/MarketOverviewRowList.h"
#include "screens/market_overview/TopDailyGainersCard.h"

#include <QTest>

using namespace DesignSystem;

namespace {

// A missing label yields "<missing name>", which QCOMPARE prints in its failure message.
QString text(QWidget *row, const char *name)
{
    auto *label = row->findChild<TextLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// An invalid QColor is returned for a missing label, and it differs from every palette colour it
// is compared with.
QColor colour(QWidget *row, const char *name)
{
    auto *label = row->findChild<TextLabel *>(QString::fromLatin1(name));
    return label ? label->color() : QColor();
}

// Builds count contracts named COIN0USDT, COIN1USDT and so on, with daily changes 20, 19, 18 and
// so on. All other fields are the same for each, in the constructor order used below: symbol,
// change, price, open, volume, funding rate.
std::vector<DailyGainerContract> gainers(int count)
{
    std::vector<DailyGainerContract> list;
    for (int i = 0; i < count; ++i)
        list.emplace_back("COIN" + std::to_string(i) + "USDT", 20.0 - i, 1.5, 1.2, 5e7, 0.0001);
    return list;
}

} // namespace

// The card is shown and exposed first, because isVisible() is only true for widgets on a shown
// window. The empty state must be visible and the row list hidden.
void TopDailyGainersCardTest::emptyListShowsTheEmptyStateOnly()
{
    TopDailyGainersCard card;
    card.resize(800, 400);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardTitle"))->text(), QStringLiteral("当日涨幅榜"));
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardSubtitle"))->text(), QStringLiteral("当日涨幅前6的合约"));
    QVERIFY(card.rowList()->isShowingEmptyState());
    QVERIFY(card.rowList()->rows().empty());
    auto *empty = card.findChild<QWidget *>(QStringLiteral("emptyState"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->findChild<TextLabel *>(QStringLiteral("emptyStateText"))->text(), QStringLiteral("暂无数据"));
    auto *icon = empty->findChild<SymbolImage *>(QStringLiteral("emptyStateIcon"));
    QCOMPARE(icon->name(), SymbolName("chart.line.uptrend.xyaxis"));
    QCOMPARE(icon->color(), Colors::textTertiary());
    QVERIFY(!card.findChild<QWidget *>(QStringLiteral("rowList"))->isVisible());
}

// Each row traces one contract through the row's formatting. Price and open keep four decimals, so
// 0.00012345 reads "0.0001". Volume is scaled to a unit with one decimal: 2,534,567,890 → "2.5B",
// 500 → "0.5K". 999,999,999 stays in M as "1000.0M". Funding is shown as a percentage with four
// decimals and a sign, so 0.0001 → "+0.0100%". The change keeps two decimals with a plus sign, so
// 12.345 → "+12.35%".
void TopDailyGainersCardTest::rowShowsItsTexts_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("fundingRate");
    QTest::addColumn<double>("dailyChange");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("volumeText");
    QTest::addColumn<QString>("fundingText");
    QTest::addColumn<bool>("fundingPositive");
    QTest::addColumn<QString>("changeText");

    QTest::newRow("positive funding") << 43250.5 << 2'534'567'890.0 << 0.0001 << 7.5 << "当前: 43250.5000"
                                      << "24h交易额: 2.5B" << "+0.0100%" << true << "+7.50%";
    QTest::newRow("negative funding") << 0.00012345 << 999'999'999.0 << -0.000125 << 0.004 << "当前: 0.0001"
                                      << "24h交易额: 1000.0M" << "-0.0125%" << false << "+0.00%";
    QTest::newRow("funding of zero counts as positive") << 1.0 << 500.0 << 0.0 << 12.345 << "当前: 1.0000"
                                                        << "24h交易额: 0.5K" << "+0.0000%" << true << "+12.35%";
}

void TopDailyGainersCardTest::rowShowsItsTexts()
{
    QFETCH(double, price);
    QFETCH(double, volume);
    QFETCH(double, fundingRate);
    QFETCH(double, dailyChange);
    QFETCH(QString, priceText);
    QFETCH(QString, volumeText);
    QFETCH(QString, fundingText);
    QFETCH(bool, fundingPositive);
    QFETCH(QString, changeText);

    // Only one contract is passed, so the card holds a single row, ranked 1.
    TopDailyGainersCard card({DailyGainerContract("BTCUSDT", dailyChange, price, 40000.25, volume, fundingRate)});
    QCOMPARE(card.rowList()->rows().size(), size_t(1));
    QVERIFY(!card.rowList()->isShowingEmptyState());
    QWidget *row = card.rowList()->rows().front();
    QCOMPARE(text(row, "rank"), QStringLiteral("1"));
    QCOMPARE(colour(row, "rank"), SystemColors::orange());
    QCOMPARE(text(row, "symbol"), QStringLiteral("BTCUSDT"));
    QCOMPARE(text(row, "price"), priceText);
    QCOMPARE(text(row, "openPrice"), QStringLiteral("开盘: 40000.2500"));
    QCOMPARE(text(row, "volume"), volumeText);
    QCOMPARE(colour(row, "volume"), Colors::textTertiary());
    QCOMPARE(text(row, "fundingRateLabel"), QStringLiteral("资金费率"));
    QCOMPARE(text(row, "fundingRate"), fundingText);
    // Only the funding rate changes colour with its sign. The change label and its up arrow stay
    // the same for every row here, even for a change of 0.004.
    QCOMPARE(colour(row, "fundingRate"), fundingPositive ? Colors::success() : Colors::error());
    QCOMPARE(text(row, "dailyChangeLabel"), QStringLiteral("当日涨幅"));
    QCOMPARE(text(row, "dailyChangePercent"), changeText);
    QCOMPARE(colour(row, "dailyChangePercent"), Colors::success());
    QCOMPARE(row->findChild<SymbolImage *>(QStringLiteral("dailyChangeArrow"))->name(), SymbolName("arrow.up"));
}

// The rows follow the list's order with ranks 1 to 8, and the subtitle keeps its fixed "前6" text
// whatever the list's length.
void TopDailyGainersCardTest::listIsShownWholeInItsOrder()
{
    // More than the model ever delivers: the card neither cuts nor reorders.
    TopDailyGainersCard card(gainers(8));
    const std::vector<QWidget *> rows = card.rowList()->rows();
    QCOMPARE(rows.size(), size_t(8));
    for (size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(text(rows[i], "rank"), QString::number(i + 1));
        QCOMPARE(text(rows[i], "symbol"), QStringLiteral("COIN%1USDT").arg(i));
    }
    QCOMPARE(card.subtitle(), QStringLiteral("当日涨幅前6的合约"));
}

// Rows are tied to the identity of the entries, not to their values. Passing the same entries
// keeps every row widget, and equal values built again get all-new widgets. An empty list brings
// back the empty state with no rows.
void TopDailyGainersCardTest::rowsFollowTheEntriesIds()
{
    std::vector<DailyGainerContract> list = gainers(3);
    TopDailyGainersCard card(list);
    const std::vector<QWidget *> before = card.rowList()->rows();

    // The vector copied into the card and this one hold the same entries, so the row pointers must
    // stay as they were.
    card.setGainers(list);
    QCOMPARE(card.rowList()->rows(), before);

    // Equal values made anew (a new refresh or a snapshot read) carry new ids: new rows.
    card.setGainers(gainers(3));
    const std::vector<QWidget *> after = card.rowList()->rows();
    QCOMPARE(after.size(), size_t(3));
    for (QWidget *row : after)
        QVERIFY(std::find(before.begin(), before.end(), row) == before.end());

    card.setGainers({});
    QVERIFY(card.rowList()->isShowingEmptyState());
    QVERIFY(card.rowList()->rows().empty());
}

VANTOREL_TEST(TopDailyGainersCardTest)
