/*
 * Tests the holdings column header's sort toggle. A table-driven check maps each SortOrder to its
 * icon symbol, colour and opacity. An on-screen test seeds a cached scan dated now, shows
 * HoldingsView, waits for the model's initial data check and then presses the sort button three
 * times. After each press the model is checked at once, and the header and the list are checked
 * once they catch up.
 */
#include "../ScanScreenFixture.h"
#include "support/HoldingsFixture.h"
#include "HoldingsViewTests.h"

#include "kit/DesignSystem.h"
#include "screens/holdings/HoldingsCacheManager.h"
#include "screens/holdings/HoldingsResultList.h"
#include "screens/holdings/HoldingsView.h"
#include "screens/holdings/TradingListHeaderView.h"
#include "screens/holdings/TradingListRowView.h"
#include "support/QtTestRun.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace DesignSystem;
using namespace HoldingsFixture;
using ScanScreenFixture::kScanTimeoutMs;

// Registers SortOrder with Qt's meta-type system so QTest::addColumn and QFETCH can carry it
// through a QVariant.
Q_DECLARE_METATYPE(SortOrder)

void TradingListHeaderViewTest::init()
{
    // Clears stored preferences before each test, so a cache saved by one test cannot seed the
    // next test's view.
    vantorel::test::clearPreferences();
}

void TradingListHeaderViewTest::sortIconForEachOrder_data()
{
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("opacity");
    // Only the unsorted state uses the two-way arrow in the primary text colour at half opacity.
    // Both sorted states use the primary colour at full opacity.
    QTest::newRow("none") << SortOrder::none << "arrow.up.arrow.down" << Colors::textPrimary() << 0.5;
    QTest::newRow("ascending") << SortOrder::ascending << "arrow.up" << Colors::primary() << 1.0;
    QTest::newRow("descending") << SortOrder::descending << "arrow.down" << Colors::primary() << 1.0;
}

void TradingListHeaderViewTest::sortIconForEachOrder()
{
    QFETCH(SortOrder, order);
    QFETCH(QString, symbol);
    QFETCH(QColor, color);
    QFETCH(double, opacity);
    const TradingListHeaderView::SortIcon icon = TradingListHeaderView::sortIcon(order);
    // The name is converted with its explicit size, so the conversion reads exactly size() bytes
    // and does not look for a terminating null.
    QCOMPARE(QString::fromUtf8(icon.symbol.name().data(), qsizetype(icon.symbol.name().size())), symbol);
    QCOMPARE(icon.color, color);
    QCOMPARE(icon.opacity, opacity);
}

void TradingListHeaderViewTest::pressesCycleTheOrderAndMoveTheRows()
{
    // Scan order: B 0.9, A 0.5, C 0.7, D 0.5 (a tie with A, found after it).
    HoldingsCacheManager().saveCache(
        HoldingsCache{{row("BUSDT", "0.9"), row("AUSDT", "0.5"), row("CUSDT", "0.7"), row("DUSDT", "0.5")},
                      vantorel::systemNow()});
    auto model = makeModel();
    HoldingsView view(model.get());
    // The spy is attached before show(), because QSignalSpy records only emissions made after it
    // exists.
    QSignalSpy checked(model.get(), &FuturesDataModel::initialDataChecked);
    view.resize(1000, 800);
    view.show();
    QVERIFY(checked.wait(kScanTimeoutMs));
    QTRY_VERIFY(view.resultList());
    HoldingsResultList *list = view.resultList();
    TradingListHeaderView *header = list->headerView();
    QTRY_COMPARE(list->rowViews().size(), std::size_t(4));
    QCOMPARE(header->titles().at(0), QStringLiteral("合约"));
    QCOMPARE(header->titles().at(5), QStringLiteral("账户数多空比"));
    QCOMPARE(header->sortButton()->text(), QStringLiteral("持仓量多空比"));
    // Keeps the original row widgets, so every step can check that sorting moves them rather than
    // creating new ones.
    const std::vector<TradingListRowView *> rows = list->rowViews();

    struct Step
    {
        SortOrder order;
        std::vector<std::string> symbols;
    };
    // Presses cycle ascending, descending, then none. The A/D tie keeps scan order in both
    // directions, so descending is B, C, A, D rather than ascending reversed. None restores the
    // scan order B, A, C, D.
    const Step steps[] = {
        {SortOrder::ascending, {"AUSDT", "DUSDT", "CUSDT", "BUSDT"}},
        {SortOrder::descending, {"BUSDT", "CUSDT", "AUSDT", "DUSDT"}},
        {SortOrder::none, {"BUSDT", "AUSDT", "CUSDT", "DUSDT"}},
    };
    for (const Step &step : steps) {
        QTest::mouseClick(header->sortButton(), Qt::LeftButton);
        // The model's order is compared straight after the click, while the header and the list
        // are polled because they may update later.
        QCOMPARE(model->longShortRatioSortOrder(), step.order);
        QTRY_COMPARE(header->shownSortOrder(), step.order);
        QTRY_COMPARE(symbolsOf(list->symbols()), step.symbols);
        // The rows are the same widgets, moved into the new order from top to bottom.
        int lastTop = -1;
        for (const std::string &symbol : step.symbols) {
            TradingListRowView *shown = list->rowView(symbol);
            QVERIFY(std::find(rows.begin(), rows.end(), shown) != rows.end());
            // Strictly rising y positions show the widgets are laid out top to bottom in the new
            // order, not only listed in it.
            QVERIFY(shown->y() > lastTop);
            lastTop = shown->y();
        }
    }
}

VANTOREL_TEST(TradingListHeaderViewTest)
