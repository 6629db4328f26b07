/*
 * Tests the parts a result list is built from. TableColumns places a leading column and a block of
 * fixed-width columns set against the trailing edge. KeyedRowList keeps row widgets by string key
 * across setRows and setRecords calls, stacks them under a header, hides rows far from view, and
 * gives up side padding before scrolling sideways. HoverRowFrame animates its hover look and
 * ignores the pointer over the room around its panel, and the welcome and empty-state cards show
 * their error line only while it has text.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/EmptyStateCard.h"
#include "kit/HoverRowFrame.h"
#include "kit/KeyedRowList.h"
#include "kit/TableColumns.h"
#include "kit/TextLabel.h"
#include "kit/WelcomeCard.h"

#include <QPointer>
#include <QScrollBar>
#include <QtTest>

#include <string>
#include <vector>

using namespace DesignSystem;

// What a scan screen's results are built from: the table grid, the keyed row list, the
// hovering row panel, and the welcome and empty-state cards' error line.
class ResultListWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void gridPlacesTheBlockAgainstTheTrailingEdge_data();
    void gridPlacesTheBlockAgainstTheTrailingEdge();
    void rowsKeepTheirWidgetsByKey();
    void rowsStackUnderTheHeaderInTheirOrder();
    void recordsRefreshKeptRowsAndTypedAccess();
    void onlyRowsNearTheViewAreShown();
    void narrowViewportTakesThePaddingThenScrollsSideways_data();
    void narrowViewportTakesThePaddingThenScrollsSideways();
    void hoverFillsBordersAndGrowsThePanel();
    void pointerOverTheRoomAroundThePanelIsNoHover();
    void errorLineShowsOnlyWithAText();
};

namespace {

// A 120-point leading column, a block of 100 and 80, spacing 8: minimumWidth is 120 + 8 + 8 + 100
// + 8 + 80 = 324.
const TableColumns kGrid{120, {100, 80}, 8};

// A row of a fixed content height that counts its paints.
class TestRow : public HoverRowFrame
{
public:
    // text lets RecordRow expose what its constructor or showRecord last set.
    explicit TestRow(const std::string &text = {}) : text(text) {}

    std::string text;

protected:
    // A panel height of 20 plus Spacing::md above and below, as checked in
    // rowsStackUnderTheHeaderInTheirOrder.
    double contentHeight() const override { return 20; }
    void paintContent(QPainter &, const QRectF &) override {}
};

struct Record
{
    std::string symbol;
    std::string value;
};

class RecordRow : public TestRow
{
public:
    explicit RecordRow(const Record &record) : TestRow(record.value) {}
    // Passed to setRecords as the refresh for rows that are kept, so a changed value shows in text
    // without a new widget.
    void showRecord(const Record &record) { text = record.value; }
};

// The views point into string literals, which last for the whole program, so they stay valid after
// this returns.
std::vector<std::string_view> keys(std::initializer_list<const char *> names)
{
    return {names.begin(), names.end()};
}

} // namespace

void ResultListWidgetsTest::gridPlacesTheBlockAgainstTheTrailingEdge_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<double>>("lefts");

    // The block is 100 + 8 + 80 wide; the leading column and the block stay two spacings apart.
    QTest::newRow("roomy") << 600.0 << QList<double>{0, 412, 520};
    // At 324 the block starts at 324 - 188 = 136, which is the leading 120 plus two spacings of 8.
    QTest::newRow("exactly the minimum") << kGrid.minimumWidth() << QList<double>{0, 136, 244};
    QTest::newRow("too narrow runs past the end") << 200.0 << QList<double>{0, 136, 244};
}

void ResultListWidgetsTest::gridPlacesTheBlockAgainstTheTrailingEdge()
{
    QFETCH(double, width);
    QFETCH(QList<double>, lefts);
    QCOMPARE(kGrid.minimumWidth(), 120.0 + 8 + 8 + 100 + 8 + 80);
    // Every cell takes the content's top of 10 and height of 30.
    const QRectF content(0, 10, width, 30);
    for (std::size_t index = 0; index < kGrid.count(); ++index) {
        const QRectF cell = kGrid.column(index, content);
        QCOMPARE(cell.left(), lefts[qsizetype(index)]);
        QCOMPARE(cell.top(), 10.0);
        QCOMPARE(cell.height(), 30.0);
    }
    QCOMPARE(kGrid.column(1, content).width(), 100.0);
    QCOMPARE(kGrid.column(2, content).width(), 80.0);
}

void ResultListWidgetsTest::rowsKeepTheirWidgetsByKey()
{
    KeyedRowList list(QMargins(32, 0, 32, 32), 8, HoverRowFrame::overhang());
    int made = 0;
    // Counts created rows; each QPointer goes null once its widget is deleted, which is how
    // deletion is observed.
    const auto make = [&](std::size_t) -> QWidget * {
        ++made;
        return new TestRow;
    };
    list.setRows(keys({"A", "B"}), make);
    QPointer<QWidget> a = list.row("A");
    QPointer<QWidget> b = list.row("B");

    // Appended one at a time, re-ordered, shrunk: only the new key makes a row, the dropped one
    // is deleted.
    list.setRows(keys({"A", "B", "C"}), make);
    // Only C is new, so one more row is made.
    QCOMPARE(made, 3);
    list.setRows(keys({"C", "A", "B"}), make);
    QCOMPARE(made, 3);
    QCOMPARE(list.rows().at(1), a.data());
    QCOMPARE(list.rows().at(2), b.data());
    list.setRows(keys({"C", "B"}), make);
    QVERIFY(!a);
    QCOMPARE(list.row("B"), b.data());

    // A key listed twice gets a row of its own.
    list.setRows(keys({"B", "B"}), make);
    QCOMPARE(list.rowCount(), std::size_t(2));
    // Exactly one of the two B rows is the old widget; the XOR fails if both or neither are.
    QVERIFY((list.rows().front() == b.data()) != (list.rows().back() == b.data()));
    list.setRows({}, make);
    QCOMPARE(list.rowCount(), std::size_t(0));
    QVERIFY(!b);
}

void ResultListWidgetsTest::rowsStackUnderTheHeaderInTheirOrder()
{
    KeyedRowList list(QMargins(32, 0, 32, 32), 8, HoverRowFrame::overhang());
    auto *header = new QWidget;
    header->setFixedHeight(50);
    list.setHeader(header);
    list.resize(700, 400);
    list.show();
    list.setRows(keys({"A", "B", "C"}), [](std::size_t) { return new TestRow; });

    const QMargins room = HoverRowFrame::overhang();
    // sizeHint includes the hover room above and below the panel, which is subtracted to get the
    // panel height.
    const int rowHeight = TestRow().sizeHint().height() - room.top() - room.bottom();
    QCOMPARE(rowHeight, 20 + 2 * int(Spacing::md));
    QCOMPARE(header->geometry().left(), 32);
    QCOMPARE(header->geometry().top(), 0);
    // The first panel starts under the 50-point header plus one spacing of 8, at 58; each next one
    // is rowHeight + 8 lower.
    int top = 50;
    for (QWidget *row : list.rows()) {
        top += 8;
        auto *frame = static_cast<HoverRowFrame *>(row);
        // The panel fills the slot; the widget's room lies around it.
        const QRectF panel = frame->panelRect().translated(row->pos());
        QCOMPARE(panel.top(), double(top));
        QCOMPARE(panel.left(), 32.0);
        QCOMPARE(panel.width(), double(list.viewport()->width() - 64));
        QCOMPARE(panel.height(), double(rowHeight));
        top += rowHeight;
    }
    // Retried while events run, since the content widget's height may update after these checks;
    // the bottom padding of 32 must fit under the last row.
    QTRY_VERIFY(list.widget()->height() >= top + 32);

    // A re-order moves the rows into each other's slots.
    const QPoint firstSlot = list.rows().front()->pos();
    QWidget *last = list.rows().back();
    list.setRows(keys({"C", "A", "B"}), [](std::size_t) { return new TestRow; });
    // C moves from the last slot to the first one.
    QCOMPARE(last->pos(), firstSlot);
}

void ResultListWidgetsTest::recordsRefreshKeptRowsAndTypedAccess()
{
    KeyedRowList list(QMargins(), 8);
    // Rows are keyed by symbol, and showRecord is applied to each.
    list.setRecords(std::vector<Record>{{"AUSDT", "1"}, {"BUSDT", "2"}}, &RecordRow::showRecord);
    RecordRow *a = list.rowOf<RecordRow>("AUSDT");
    QVERIFY(a);
    QCOMPARE(a->text, std::string("1"));
    list.setRecords(std::vector<Record>{{"BUSDT", "2"}, {"AUSDT", "9"}}, &RecordRow::showRecord);
    // The reordered records keep AUSDT's widget; its text is refreshed from 1 to 9, and it is now
    // the last row.
    QCOMPARE(list.rowOf<RecordRow>("AUSDT"), a);
    QCOMPARE(a->text, std::string("9"));
    QCOMPARE(list.rowsOf<RecordRow>().back(), a);
    QVERIFY(!list.rowOf<RecordRow>("CUSDT"));
}

void ResultListWidgetsTest::onlyRowsNearTheViewAreShown()
{
    KeyedRowList list(QMargins(32, 0, 32, 32), 8, HoverRowFrame::overhang());
    list.resize(700, 400);
    list.show();
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.push_back("R" + std::to_string(i));
    // 200 rows of the same height, far taller than the 400-point view.
    list.setRows({names.begin(), names.end()}, [](std::size_t) { return new TestRow; });
    const std::vector<QWidget *> rows = list.rows();
    QVERIFY(rows.front()->isVisible());
    QVERIFY(rows.back()->isHidden());
    // Hidden rows still stand in their places, below one another.
    QVERIFY(rows.back()->y() > rows[150]->y());

    // The scroll range follows; the far end comes into view and the start leaves it.
    QScrollBar *scroll = list.verticalScrollBar();
    // Retried until the scroll range reaches the last row's bottom.
    QTRY_VERIFY(scroll->maximum() >= rows.back()->geometry().bottom() - list.viewport()->height());
    scroll->setValue(scroll->maximum());
    QVERIFY(rows.back()->isVisible());
    QVERIFY(rows.front()->isHidden());
}

void ResultListWidgetsTest::narrowViewportTakesThePaddingThenScrollsSideways_data()
{
    // A list whose header and rows need 536 points, 600 with its padding of 32 at each side.
    QTest::addColumn<int>("viewportWidth");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<int>("contentWidth");
    QTest::newRow("wide: the full padding, the rows stretched") << 700 << 32 << 636 << 700;
    // 600 is 536 + 2 × 32. At 570 the 34 spare points split into 17 per side.
    QTest::newRow("just wide enough") << 600 << 32 << 536 << 600;
    QTest::newRow("narrower: the padding gives way on both sides") << 570 << 17 << 536 << 570;
    QTest::newRow("as narrow as the rows: no padding") << 536 << 0 << 536 << 536;
    // At 500 the content keeps its 536 points and the scroll range is 36.
    QTest::newRow("narrower than the rows: they scroll sideways") << 500 << 0 << 536 << 536;
}

void ResultListWidgetsTest::narrowViewportTakesThePaddingThenScrollsSideways()
{
    QFETCH(int, viewportWidth);
    QFETCH(int, padding);
    QFETCH(int, rowWidth);
    QFETCH(int, contentWidth);
    KeyedRowList list(QMargins(32, 0, 32, 32), 8, HoverRowFrame::overhang());
    auto *header = new QWidget;
    header->setFixedHeight(50);
    list.setHeader(header);
    // Sets the 536 + 64 width the data rows are worked out from.
    list.setMinimumContentWidth(600);
    list.resize(viewportWidth, 400);
    list.show();
    list.setRows(keys({"A", "B"}), [](std::size_t) { return new TestRow; });

    QCOMPARE(list.viewport()->width(), viewportWidth);
    QCOMPARE(list.widget()->width(), contentWidth);
    QCOMPARE(header->geometry(), QRect(padding, 0, rowWidth, 50));
    for (QWidget *row : list.rows()) {
        const QRectF panel = static_cast<HoverRowFrame *>(row)->panelRect().translated(row->pos());
        QCOMPARE(panel.left(), double(padding));
        QCOMPARE(panel.width(), double(rowWidth));
    }
    // What the viewport cannot hold is reached with a scroll bar, shown once the range is known.
    QScrollBar *sideways = list.horizontalScrollBar();
    // Retried because the bar's visibility settles only after layout.
    QTRY_COMPARE(sideways->isVisible(), contentWidth > viewportWidth);
    QCOMPARE(sideways->maximum(), contentWidth - viewportWidth);
}

// Hover changes the fill from surface to surfaceElevated, the border opacity from 0.1 to 0.3 and
// the scale from 1 to 1.01, all through hoverProgress; a Leave event takes them back.
void ResultListWidgetsTest::hoverFillsBordersAndGrowsThePanel()
{
    TestRow row;
    row.resize(600, row.sizeHint().height());
    row.show();
    QCOMPARE(row.fillColor(), Colors::surface());
    QCOMPARE(row.borderColor(), Colors::withOpacity(Colors::primary(), 0.1));
    QCOMPARE(row.scale(), 1.0);

    QTest::mouseMove(&row, row.panelRect().center().toPoint());
    QVERIFY(row.isHovered());
    // Animated, not at once.
    QVERIFY(row.hoverProgress() < 1.0);
    QTRY_COMPARE(row.hoverProgress(), 1.0);
    QCOMPARE(row.fillColor(), Colors::surfaceElevated());
    QCOMPARE(row.borderColor(), Colors::withOpacity(Colors::primary(), 0.3));
    QCOMPARE(row.scale(), 1.01);
    // The grown panel still fits in the widget.
    QVERIFY(row.panelRect().width() * 1.01 <= row.width());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    QVERIFY(!row.isHovered());
    QTRY_COMPARE(row.hoverProgress(), 0.0);
    QCOMPARE(row.fillColor(), Colors::surface());
    QCOMPARE(row.scale(), 1.0);
}

void ResultListWidgetsTest::pointerOverTheRoomAroundThePanelIsNoHover()
{
    TestRow row;
    row.resize(600, row.sizeHint().height());
    row.show();
    // Two points in from the left edge, which lies in the room outside the panel.
    const QPointF room(2, row.height() / 2.0);
    QEnterEvent enter(room, room, row.mapToGlobal(room));
    QCoreApplication::sendEvent(&row, &enter);
    QVERIFY(!row.isHovered());
    QTest::mouseMove(&row, row.panelRect().center().toPoint());
    QVERIFY(row.isHovered());
    QTest::mouseMove(&row, room.toPoint());
    QVERIFY(!row.isHovered());
}

// Both cards start with a hidden error line in the error colour; a non-empty text shows it, and an
// empty one hides it again.
void ResultListWidgetsTest::errorLineShowsOnlyWithAText()
{
    WelcomeCard welcome({"chart.bar.xaxis", QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("立即扫描")});
    EmptyStateCard empty("magnifyingglass", QStringLiteral("T"), QStringLiteral("D"));
    welcome.show();
    empty.show();
    for (TextLabel *line : {welcome.errorLabel(), empty.errorLabel()}) {
        QVERIFY(line->isHidden());
        QCOMPARE(line->color(), Colors::error());
    }
    welcome.setErrorText(QStringLiteral("错误: API错误: 500"));
    empty.setErrorText(QStringLiteral("错误: API错误: 500"));
    QVERIFY(welcome.errorLabel()->isVisible());
    QVERIFY(empty.errorLabel()->isVisible());
    QCOMPARE(empty.errorLabel()->text(), QStringLiteral("错误: API错误: 500"));
    welcome.setErrorText(QString());
    QVERIFY(welcome.errorLabel()->isHidden());
}

VANTOREL_TEST(ResultListWidgetsTest)
#include "ResultListWidgetsTest.moc"
