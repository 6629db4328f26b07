/*
 * Tests how a holdings row turns a SymbolData record into cell texts and colours, and that the
 * row's columns line up with the header's. The static TradingListRowView::cellsFor is checked
 * against a table of expected cells. A live row is then given the same record through
 * setSymbolData and must agree with it. The grid test resizes a one-row list to several widths and
 * compares column rectangles.
 */
#include "support/HoldingsFixture.h"
#include "HoldingsViewTests.h"

#include "kit/DesignSystem.h"
#include "screens/holdings/HoldingsResultList.h"
#include "screens/holdings/TradingListHeaderView.h"
#include "screens/holdings/TradingListRowView.h"
#include "support/QtTestRun.h"

#include <QTest>

using namespace DesignSystem;
using Cell = TradingListRowView::Cell;

// Both types are registered so they can serve as test-data columns.
Q_DECLARE_METATYPE(TradingListRowView::Cell)
Q_DECLARE_METATYPE(SymbolData)

void TradingListRowViewTest::cellsFollowTheFormatRules_data()
{
    QTest::addColumn<SymbolData>("row");
    QTest::addColumn<Cell>("ratio");
    QTest::addColumn<Cell>("longShare");
    QTest::addColumn<Cell>("shortShare");
    QTest::addColumn<Cell>("change");
    QTest::addColumn<Cell>("accountRatio");

    const auto make = [](const char *ratio, const char *longAccount, const char *shortAccount, const char *change,
                         const char *accountRatio) {
        // Only the ratio, the long and short account shares, the change and the account ratio vary
        // between rows. The symbol and the other fields stay the same.
        return SymbolData{"BTCUSDT", ratio, longAccount, shortAccount, change, "0.0001", accountRatio, "0.5", "0.5"};
    };
    // Shares are multiplied by 100 and shown with one decimal, so 0.4512 gives 45.1%. The change
    // is already a percentage and gets two decimals, so 1.2345 gives 1.23%. Both ratios keep their
    // text as received.
    QTest::newRow("shares, change and ratios as received")
        << make("0.8123", "0.4512", "0.5488", "1.2345", "1.2500") << Cell{"0.8123", Colors::success()}
        << Cell{"45.1%", Colors::success()} << Cell{"54.9%", Colors::error()} << Cell{"1.23%", Colors::success()}
        << Cell{"1.2500", Colors::info()};
    // A negative change is coloured error. In every row the long share is success and the short
    // share is error, whatever their values.
    QTest::newRow("a fall keeps the format's minus sign")
        << make("0.5", "0", "1", "-0.5", "0.98") << Cell{"0.5", Colors::success()} << Cell{"0.0%", Colors::success()}
        << Cell{"100.0%", Colors::error()} << Cell{"-0.50%", Colors::error()} << Cell{"0.98", Colors::info()};
    QTest::newRow("no change is a rise") << make("0.99", "0.5", "0.5", "0", "1") << Cell{"0.99", Colors::success()}
                                         << Cell{"50.0%", Colors::success()} << Cell{"50.0%", Colors::error()}
                                         << Cell{"0.00%", Colors::success()} << Cell{"1", Colors::info()};
    // Unparsed shares and an unparsed change become 0. Only the exact text N/A turns the account
    // ratio tertiary; the lowercase n/a in the next row stays info.
    QTest::newRow("texts that do not parse count as 0")
        << make("0.7", "abc", "", "abc", "N/A") << Cell{"0.7", Colors::success()} << Cell{"0.0%", Colors::success()}
        << Cell{"0.0%", Colors::error()} << Cell{"0.00%", Colors::success()} << Cell{"N/A", Colors::textTertiary()};
    // 0.00049 is 0.049% and rounds to 0.0%, while 0.99951 rounds up to 100.0%. -0.004 shows as
    // -0.00% but is coloured error, so the colour follows the sign before rounding.
    QTest::newRow("rounding at the edges")
        << make("0.0001", "0.00049", "0.99951", "-0.004", "n/a") << Cell{"0.0001", Colors::success()}
        << Cell{"0.0%", Colors::success()} << Cell{"100.0%", Colors::error()} << Cell{"-0.00%", Colors::error()}
        << Cell{"n/a", Colors::info()};
}

void TradingListRowViewTest::cellsFollowTheFormatRules()
{
    QFETCH(SymbolData, row);
    QFETCH(Cell, ratio);
    QFETCH(Cell, longShare);
    QFETCH(Cell, shortShare);
    QFETCH(Cell, change);
    QFETCH(Cell, accountRatio);

    const TradingListRowView::Cells cells = TradingListRowView::cellsFor(row);
    QCOMPARE(cells.longShortRatio, ratio);
    QCOMPARE(cells.longAccount, longShare);
    QCOMPARE(cells.shortAccount, shortShare);
    QCOMPARE(cells.priceChangePercent, change);
    QCOMPARE(cells.accountLongShortRatio, accountRatio);
    // The row shows what the rules give, and a new record for it is shown too.
    TradingListRowView view(HoldingsFixture::row("ETHUSDT", "0.1"));
    view.setSymbolData(row);
    QCOMPARE(view.cells(), cells);
}

void TradingListRowViewTest::rowStandsOnTheHeadersGrid()
{
    auto model = HoldingsFixture::makeModel();
    HoldingsResultList list(model.get());
    list.setSymbols({HoldingsFixture::row("BTCUSDT", "0.5")});
    list.show();
    TradingListHeaderView *header = list.headerView();
    TradingListRowView *row = list.rowView("BTCUSDT");
    for (const int width : {760, 1100, 1800}) {
        list.resize(width, 600);
        // Lets the resize and the layout it triggers run before any rectangle is read.
        QCoreApplication::processEvents();
        const TableColumns grid = TradingListRowView::columns();
        for (std::size_t index = 0; index < grid.count(); ++index) {
            // Each rectangle is moved into its widget's parent coordinates by adding the widget's
            // position, so header and row columns can be compared directly.
            const QRectF title = header->columnRect(index).translated(header->pos());
            const QRectF value = grid.column(index, row->contentRect()).translated(row->pos());
            QCOMPARE(value.left(), title.left());
            QCOMPARE(value.width(), title.width());
        }
        // Only the gap after the first column grows with the width.
        QCOMPARE(header->columnRect(1).width(), 100.0);
        // Column 5's right edge stays 24 pixels inside the header's right edge at every width.
        QCOMPARE(header->columnRect(5).right(), double(header->width() - 24));
    }
}

VANTOREL_TEST(TradingListRowViewTest)
