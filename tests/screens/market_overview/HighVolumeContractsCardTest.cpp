/*
 * Tests the high-volume contracts card. It checks the titles and empty state with no contracts,
 * and how each row formats and colours volume, both change percentages and the funding rate. It
 * also checks how setContracts reuses row widgets by symbol. Rows are read through the card's row
 * list and their labels are found by object name, so the tests depend on those names staying
 * unchanged.
 */
#include "MarketOverviewViewTests.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"
#include "screens/market_overview/HighVolumeContractsCard.h"
#include "screens/market_overview/MarketOverviewRowList.h"

#include <QTest>

using namespace DesignSystem;

namespace {

// findChild searches recursively by default, so labels nested inside the row's own child widgets
// are found too.
TextLabel *label(QWidget *row, const char *name)
{
    return row->findChild<TextLabel *>(QString::fromLatin1(name));
}

} // namespace

void HighVolumeContractsCardTest::emptyListShowsTheDownTrendEmptyState()
{
    // A card built with no contracts starts in the empty state and has no row widgets.
    HighVolumeContractsCard card;
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardTitle"))->text(), QStringLiteral("高交易量合约"));
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("cardSubtitle"))->text(),
             QStringLiteral("24小时交易额超过10亿USDT"));
    QVERIFY(card.rowList()->isShowingEmptyState());
    QVERIFY(card.rowList()->rows().empty());
    QCOMPARE(card.findChild<SymbolImage *>(QStringLiteral("emptyStateIcon"))->name(),
             SymbolName("chart.line.downtrend.xyaxis"));
    QCOMPARE(card.findChild<TextLabel *>(QStringLiteral("emptyStateText"))->text(), QStringLiteral("暂无数据"));
}

void HighVolumeContractsCardTest::columnsAreColouredByTheirOwnSign_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("priceChange");
    QTest::addColumn<double>("dailyChange");
    QTest::addColumn<double>("fundingRate");
    QTest::addColumn<QString>("volumeText");
    QTest::addColumn<QString>("priceChangeText");
    QTest::addColumn<bool>("priceChangePositive");
    QTest::addColumn<QString>("dailyChangeText");
    QTest::addColumn<bool>("dailyChangePositive");
    QTest::addColumn<QString>("fundingText");
    QTest::addColumn<bool>("fundingPositive");

    // Volume is shown in billions with one decimal, so 1e9 gives 1.0B. Changes are percentages
    // with a sign and two decimals. The funding rate is multiplied by 100 and shown with four
    // decimals, so 0.0001 gives +0.0100%.
    QTest::newRow("all positive") << 1e9 << 3.25 << 1.5 << 0.0001 << "1.0B" << "+3.25%" << true << "+1.50%" << true
                                  << "+0.0100%" << true;
    // Zero counts as positive and gets a plus sign. -0.004 rounds to -0.00% but stays negative and
    // red, as does -0.000125, shown as -0.0125%.
    QTest::newRow("zero change is positive, tiny fall is not")
        << 12'345'678'901.0 << 0.0 << -0.004 << -0.000125 << "12.3B" << "+0.00%" << true << "-0.00%" << false
        << "-0.0125%" << false;
    // 2,534,567,890 rounds to 2.5B. The two changes take opposite colours, because each column is
    // coloured by its own sign.
    QTest::newRow("fell in 24 hours, rose today") << 2'534'567'890.0 << -2.5 << 0.75 << 0.0003 << "2.5B" << "-2.50%"
                                                  << false << "+0.75%" << true << "+0.0300%" << true;
}

void HighVolumeContractsCardTest::columnsAreColouredByTheirOwnSign()
{
    QFETCH(double, volume);
    QFETCH(double, priceChange);
    QFETCH(double, dailyChange);
    QFETCH(double, fundingRate);
    QFETCH(QString, volumeText);
    QFETCH(QString, priceChangeText);
    QFETCH(bool, priceChangePositive);
    QFETCH(QString, dailyChangeText);
    QFETCH(bool, dailyChangePositive);
    QFETCH(QString, fundingText);
    QFETCH(bool, fundingPositive);

    // Success for positive or zero, error for negative, matching the bool data columns.
    const auto signColour = [](bool positive) { return positive ? Colors::success() : Colors::error(); };
    // The contract's values are given as symbol, volume, price change, daily change and funding
    // rate, the same order as the data columns.
    HighVolumeContractsCard card({{"ETHUSDT", volume, priceChange, dailyChange, fundingRate}});
    QCOMPARE(card.rowList()->rows().size(), size_t(1));
    QWidget *row = card.rowList()->rows().front();
    QCOMPARE(label(row, "symbol")->text(), QStringLiteral("ETHUSDT"));
    QCOMPARE(label(row, "volume")->text(), volumeText);
    // Volume has no sign colour; it is secondary text in every row.
    QCOMPARE(label(row, "volume")->color(), Colors::textSecondary());
    QCOMPARE(label(row, "priceChangePercentLabel")->text(), QStringLiteral("24H涨幅"));
    QCOMPARE(label(row, "priceChangePercent")->text(), priceChangeText);
    QCOMPARE(label(row, "priceChangePercent")->color(), signColour(priceChangePositive));
    QCOMPARE(label(row, "dailyChangePercentLabel")->text(), QStringLiteral("当日涨幅"));
    QCOMPARE(label(row, "dailyChangePercent")->text(), dailyChangeText);
    QCOMPARE(label(row, "dailyChangePercent")->color(), signColour(dailyChangePositive));
    QCOMPARE(label(row, "fundingRateLabel")->text(), QStringLiteral("资金费率"));
    QCOMPARE(label(row, "fundingRate")->text(), fundingText);
    QCOMPARE(label(row, "fundingRate")->color(), signColour(fundingPositive));
}

void HighVolumeContractsCardTest::rowsAreKeptBySymbolAcrossUpdates()
{
    std::vector<HighVolumeContract> contracts;
    for (int i = 0; i < 20; ++i)
        contracts.push_back({"C" + std::to_string(i) + "USDT", 3e9 - i * 1e8, 1.0, 1.0, 0.0001});
    HighVolumeContractsCard card(contracts);
    std::vector<QWidget *> rows = card.rowList()->rows();
    QCOMPARE(rows.size(), size_t(20));
    for (size_t i = 0; i < rows.size(); ++i)
        QCOMPARE(label(rows[i], "symbol")->text(), QStringLiteral("C%1USDT").arg(i));

    // C1 stays (moved to the front, with new values), C0 goes, NEWUSDT comes.
    QWidget *staying = rows[1];
    QWidget *leaving = rows[0];
    // After the update only C1 and NEWUSDT remain, in the order passed.
    card.setContracts({{"C1USDT", 5e9, -4.0, 2.0, -0.0002}, {"NEWUSDT", 1e9, 1.0, 1.0, 0.0001}});
    const std::vector<QWidget *> after = card.rowList()->rows();
    QCOMPARE(after.size(), size_t(2));
    // C1's existing widget is reused and moved to the front. NEWUSDT gets a widget other than C0's
    // old one.
    QCOMPARE(after[0], staying);
    QVERIFY(after[1] != leaving);
    QCOMPARE(label(staying, "volume")->text(), QStringLiteral("5.0B"));
    QCOMPARE(label(staying, "priceChangePercent")->text(), QStringLiteral("-4.00%"));
    QCOMPARE(label(staying, "priceChangePercent")->color(), Colors::error());
    QCOMPARE(label(staying, "fundingRate")->text(), QStringLiteral("-0.0200%"));
    QCOMPARE(label(after[1], "symbol")->text(), QStringLiteral("NEWUSDT"));
    // Only two children named highVolumeRow remain, so the 19 dropped rows have left the card's
    // widget tree by the time setContracts returns.
    QCOMPARE(card.findChildren<QWidget *>(QStringLiteral("highVolumeRow")).size(), 2);
}

VANTOREL_TEST(HighVolumeContractsCardTest)
