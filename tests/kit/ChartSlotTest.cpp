#include "support/QtTestRun.h"
#include "kit/charts/ChartSlot.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

constexpr int kSlotHeight = 120;
constexpr int kViewportHeight = 200;

// A slot whose builder counts how often it runs.
ChartSlot *countingSlot(int &builds)
{
    return new ChartSlot(kSlotHeight, [&builds]() -> QWidget * {
        ++builds;
        return new QLabel(QStringLiteral("chart"));
    });
}

// Two slots in a scroll area: one at the top, one far below the viewport.
struct Page
{
    Page()
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(near);
        column->addSpacing(1000);
        column->addWidget(far);
        area.setWidgetResizable(true);
        area.setWidget(content);
        area.resize(400, kViewportHeight);
    }

    // Lets queued checks run: the slots decide after the layout pass that moved them.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    int nearBuilds = 0;
    int farBuilds = 0;
    ChartSlot *near = countingSlot(nearBuilds);
    ChartSlot *far = countingSlot(farBuilds);
    QScrollArea area;
};

} // namespace

class ChartSlotTest : public QObject
{
    Q_OBJECT

private slots:
    void buildsOnlyWhatComesIntoView_data();
    void buildsOnlyWhatComesIntoView();
    void standingAloneBuildsWhenShown();
    void keepsItsHeightBeforeAndAfter();
};

void ChartSlotTest::buildsOnlyWhatComesIntoView_data()
{
    QTest::addColumn<bool>("byScrolling");

    QTest::newRow("scrolled into view") << true;
    // Nothing inside the page moves: only the viewport grows over the far slot.
    QTest::newRow("a taller viewport") << false;
}

void ChartSlotTest::buildsOnlyWhatComesIntoView()
{
    QFETCH(bool, byScrolling);
    Page page;
    page.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    QTRY_VERIFY(page.near->isBuilt());
    Page::settle();
    QVERIFY(!page.far->isBuilt());
    QCOMPARE(page.farBuilds, 0);

    QSignalSpy built(page.far, &ChartSlot::built);
    QScrollBar *scroll = page.area.verticalScrollBar();
    if (byScrolling)
        scroll->setValue(scroll->maximum());
    else
        page.area.resize(400, 1600);
    QTRY_VERIFY(page.far->isBuilt());
    QVERIFY(page.far->chart()->isVisible());

    // Made once, however often it comes back into view.
    scroll->setValue(0);
    scroll->setValue(scroll->maximum());
    Page::settle();
    QCOMPARE(built.count(), 1);
    QCOMPARE(page.farBuilds, 1);
    QCOMPARE(page.nearBuilds, 1);
}

void ChartSlotTest::standingAloneBuildsWhenShown()
{
    int builds = 0;
    std::unique_ptr<ChartSlot> slot(countingSlot(builds));
    Page::settle();
    QCOMPARE(builds, 0);
    slot->resize(300, kSlotHeight);
    slot->show();
    QVERIFY(QTest::qWaitForWindowExposed(slot.get()));
    QTRY_VERIFY(slot->isBuilt());
    QCOMPARE(builds, 1);
}

void ChartSlotTest::keepsItsHeightBeforeAndAfter()
{
    int builds = 0;
    std::unique_ptr<ChartSlot> slot(countingSlot(builds));
    QCOMPARE(slot->sizeHint().height(), kSlotHeight);
    slot->build();
    QCOMPARE(builds, 1);
    QCOMPARE(slot->sizeHint().height(), kSlotHeight);
    slot->build();
    QCOMPARE(builds, 1);
}

VANTOREL_TEST(ChartSlotTest)
#include "ChartSlotTest.moc"
