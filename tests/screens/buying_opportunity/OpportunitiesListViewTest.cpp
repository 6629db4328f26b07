/*
 * Checks that OpportunitiesListView stacks one card per opportunity down a scrolled area, builds
 * cards only for rows in or near the view, and keeps the cards of unchanged records when it is
 * given a new list. The helpers map each built card back to its row by comparing its record with
 * the list's records, and check that the card's geometry matches rowTop and rowHeight.
 * everyRowInViewIsBuilt combines that with the scroll bar's range. Each test resizes, sets the
 * list, then shows and waits for exposure before it reads any geometry.
 */
#include "screens/buying_opportunity/OpportunitiesListView.h"
#include "screens/buying_opportunity/OpportunityCardInline.h"
#include "support/QtTestRun.h"

#include <QScrollBar>
#include <QTest>

namespace {

// Gives every record its own index-based symbol and a stochRSI that rises by 0.01 per row, so the
// records differ from one another; builtRows relies on that to find a card's row by equality.
std::vector<BuyingOpportunityItemInline> opportunities(int count)
{
    std::vector<BuyingOpportunityItemInline> list;
    for (int i = 0; i < count; ++i) {
        BuyingOpportunityItemInline item;
        item.symbol = "COIN" + std::to_string(i) + "USDT";
        item.price = "1.5";
        item.priceChangePercent = "2.5";
        item.fundingRate = "0.0001";
        item.stochRSI = i * 0.01;
        item.macd = 0.1;
        item.volume = "25000000";
        list.push_back(item);
    }
    return list;
}

// The list's rows of the cards built now, checking each card stands at its row.
std::vector<size_t> builtRows(const OpportunitiesListView &list)
{
    std::vector<size_t> rows;
    const std::vector<BuyingOpportunityItemInline> &all = list.opportunities();
    for (OpportunityCardInline *card : list.cards()) {
        // Any card whose record is not in the list, or that sits off its row's top or height,
        // makes the whole result empty, and the callers count that as a failure.
        const auto found = std::find(all.begin(), all.end(), card->opportunity());
        if (found == all.end())
            return {};
        // The row is the match's offset; a match at all.begin() + 3 gives row 3.
        const size_t row = size_t(found - all.begin());
        if (card->y() != list.rowTop(row) || card->height() != list.rowHeight(row))
            return {};
        rows.push_back(row);
    }
    return rows;
}

bool rowInView(const OpportunitiesListView &list, size_t row)
{
    // A row is in view when its span overlaps the viewport's span; with the scroll value at 0 and
    // a 600-high viewport, a row whose top is 600 does not count.
    const int top = list.verticalScrollBar()->value();
    const int bottom = top + list.viewport()->height();
    return list.rowTop(row) < bottom && list.rowTop(row) + list.rowHeight(row) > top;
}

// Every row in view has its card, in list order.
bool everyRowInViewIsBuilt(const OpportunitiesListView &list)
{
    const std::vector<size_t> rows = builtRows(list);
    for (size_t row = 0; row < list.opportunities().size(); ++row) {
        if (rowInView(list, row) && std::find(rows.begin(), rows.end(), row) == rows.end())
            return false;
    }
    // Also requires cards() to come back in list order, not in the order the cards were built.
    return std::is_sorted(rows.begin(), rows.end());
}

} // namespace

// The result list: cards built as their rows come into view, in the list's order. Main thread.
class OpportunitiesListViewTest : public QObject
{
    Q_OBJECT

private slots:
    void buildsCardsAsTheyComeIntoView()
    {
        OpportunitiesListView list;
        list.resize(800, 600);
        list.setOpportunities(opportunities(500));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // Rows 16 apart inside 24 points of padding, the content as tall as all 500.
        QVERIFY(list.rowHeight(0) > 0);
        // Checks a worked layout: row 1's top is 24 + rowHeight(0) + 16, and the content ends 24
        // below the last row's bottom.
        QCOMPARE(list.rowTop(0), 24);
        QCOMPARE(list.rowTop(1) - list.rowTop(0), list.rowHeight(0) + 16);
        QCOMPARE(list.widget()->height(), list.rowTop(499) + list.rowHeight(499) + 24);

        QVERIFY(everyRowInViewIsBuilt(list));
        const std::vector<size_t> first = builtRows(list);
        QVERIFY(!first.empty() && first.front() == 0);
        // Caps the first screen at 8 cards so that rows far below are not built in advance; on
        // failure the message prints the count.
        QVERIFY2(first.size() <= 8, QByteArray::number(int(first.size())));
        // 48 is the 24 padding on each side.
        for (OpportunityCardInline *card : list.cards())
            QCOMPARE(card->width(), list.viewport()->width() - 48);

        // Jumping straight to row 250 skips rows that were never built, so this checks cards made
        // on a scroll and not only the first screen.
        list.verticalScrollBar()->setValue(list.rowTop(250));
        QVERIFY(everyRowInViewIsBuilt(list));
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QVERIFY(everyRowInViewIsBuilt(list));
        const std::vector<size_t> last = builtRows(list);
        QCOMPARE(last.back(), size_t(499));
        // Cards far out of view are let go: the count stays that of a few screens.
        QVERIFY(std::find(last.begin(), last.end(), size_t(0)) == last.end());
        QVERIFY2(last.size() <= 24, QByteArray::number(int(last.size())));

        // Wider: every card follows the viewport's width.
        list.resize(1200, 600);
        // QTRY_VERIFY retries until the condition holds or it times out, which lets the event loop
        // handle the resize first.
        QTRY_VERIFY(!list.cards().empty() && list.cards().front()->width() == list.viewport()->width() - 48);
    }

    // Each case puts a symbol of a different script or length before or after others, so a layout
    // that took every row's height from one card would misplace the rest.
    void eachRowIsSizedByItsOwnCard_data()
    {
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<int>("width");
        QTest::newRow("CJK symbol after Latin ones")
            << QStringList{"BTCUSDT", "币安人生USDT", "ETHUSDT"} << 800;
        QTest::newRow("CJK symbol first") << QStringList{"币安人生USDT", "BTCUSDT"} << 800;
        QTest::newRow("long symbol after a short one in a narrow list")
            << QStringList{"BTCUSDT", "1000000BABYDOGEPEPEFLOKIUSDT"} << 360;
    }

    void eachRowIsSizedByItsOwnCard()
    {
        QFETCH(QStringList, symbols);
        QFETCH(int, width);
        // The other fields come from opportunities(); only the symbols are overwritten here.
        std::vector<BuyingOpportunityItemInline> items = opportunities(int(symbols.size()));
        for (qsizetype i = 0; i < symbols.size(); ++i)
            items[size_t(i)].symbol = symbols[i].toStdString();
        OpportunitiesListView list;
        list.resize(width, 900);
        list.setOpportunities(items);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const std::vector<OpportunityCardInline *> cards = list.cards();
        // Expects every row to be built, since at most three rows are shown in a 900-high list.
        QCOMPARE(cards.size(), items.size());
        // Traces the layout: two cards 100 high would sit at 24 and 140, top ends at 256, and the
        // content height is 256 - 16 + 24 = 264.
        int top = 24;
        for (size_t row = 0; row < cards.size(); ++row) {
            const OpportunityCardInline *card = cards[row];
            const QByteArray symbol = QByteArray::fromStdString(card->opportunity().symbol);
            QCOMPARE(card->opportunity(), items[row]);
            // As tall as the card asks, at least as wide as it needs, 16 below the row above.
            QVERIFY2(card->height() == card->sizeHint().height(), symbol);
            QVERIFY2(card->width() >= card->minimumSizeHint().width(), symbol);
            QCOMPARE(card->y(), top);
            QCOMPARE(list.rowTop(row), top);
            QCOMPARE(list.rowHeight(row), card->height());
            top += card->height() + 16;
        }
        QCOMPARE(list.widget()->height(), top - 16 + 24);
    }

    void newListKeepsOnlyTheCardsOfUnchangedRows()
    {
        OpportunitiesListView list;
        list.resize(800, 600);
        std::vector<BuyingOpportunityItemInline> items = opportunities(3);
        list.setOpportunities(items);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Keeps the card pointers so that reuse can be checked by identity after the new list is
        // set.
        const std::vector<OpportunityCardInline *> before = list.cards();
        QCOMPARE(before.size(), size_t(3));

        // Row 1 changes a figure and row 2 is dropped, while row 0 stays equal.
        items[1].stochRSI = 4.5;
        items.pop_back();
        list.setOpportunities(items);
        const std::vector<OpportunityCardInline *> after = list.cards();
        QCOMPARE(after.size(), size_t(2));
        // Row 0 must keep its very card object; row 1 must show the changed record; the content
        // shrinks to two rows.
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[1]->opportunity(), items[1]);
        QCOMPARE(list.widget()->height(), list.rowTop(1) + list.rowHeight(1) + 24);
    }
};

VANTOREL_TEST(OpportunitiesListViewTest)

#include "OpportunitiesListViewTest.moc"
