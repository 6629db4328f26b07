/*
 * Tests what the `ScanScreen` base does for every screen, through `FlagScreen`, whose two flags
 * feed `isLoading` and `hasInitialData` and whose overrides count the calls the base makes.
 * `stateFor` maps the flags to a state. `scheduleUpdate` gathers announcements made in one pass,
 * so one sync follows on the next event-loop pass, and a change of state builds a new view and
 * deletes the old one. Refresh keys reach `refresh()` only while the screen is shown, and every
 * show counts as one appearance.
 */
#include "kit/ScanScreen.h"
#include "support/QtTestRun.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

// What every scan screen does the same way: its state switch, one redraw per batch of model
// announcements, the refresh keys and its appearances.
class ScanScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void stateFollowsTheTwoFlags_data();
    void stateFollowsTheTwoFlags();
    void aBatchOfAnnouncementsRedrawsOnceAndANewStateGetsANewView();
    void refreshKeysReachTheScreenOnlyWhileItIsShown();
    void eachShowIsAnAppearance();
};

namespace {

using State = ScanScreen::State;

// A screen whose model is two flags; it counts what the screen asks of it.
class FlagScreen : public ScanScreen
{
public:
    // `modelChanged` builds and syncs the first view, so a new screen starts with `made` and
    // `syncs` both at 1.
    FlagScreen() { modelChanged(); }

    void announce() { scheduleUpdate(); }

    bool loading = false;
    bool data = false;
    int made = 0;
    int syncs = 0;
    int refreshes = 0;
    int appearances = 0;
    // A `QPointer` turns null when the view is deleted, which lets the test see that a replaced
    // view is gone.
    QPointer<QWidget> shown;

protected:
    bool isLoading() const override { return loading; }
    bool hasInitialData() const override { return data; }
    StateView makeStateView(State) override
    {
        ++made;
        shown = new QWidget;
        // The second element is the sync callback. It enables the refresh action, which the key
        // test then fires.
        return {shown, [this] {
                    ++syncs;
                    refreshAction()->setEnabled(true);
                }};
    }
    void refresh() override { ++refreshes; }
    void appeared() override { ++appearances; }
};

} // namespace

void ScanScreenTest::stateFollowsTheTwoFlags_data()
{
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<bool>("hasInitialData");
    QTest::addColumn<State>("state");
    // Scanning is chosen only while loading without data; loading with data keeps the results.
    QTest::newRow("first scan") << true << false << State::scanning;
    QTest::newRow("no result yet") << false << false << State::welcome;
    QTest::newRow("result") << false << true << State::results;
    QTest::newRow("rescan keeps the result") << true << true << State::results;
}

void ScanScreenTest::stateFollowsTheTwoFlags()
{
    QFETCH(bool, isLoading);
    QFETCH(bool, hasInitialData);
    QFETCH(State, state);
    QCOMPARE(ScanScreen::stateFor(isLoading, hasInitialData), state);
}

void ScanScreenTest::aBatchOfAnnouncementsRedrawsOnceAndANewStateGetsANewView()
{
    FlagScreen screen;
    QCOMPARE(screen.state(), State::welcome);
    QCOMPARE(screen.made, 1);
    QCOMPARE(screen.syncs, 1);
    QSignalSpy states(&screen, &ScanScreen::stateChanged);

    // Five announcements in one pass give no sync at once and exactly one after the loop runs. A
    // further pass adds none, and the state is unchanged, so no new view is made.
    for (int i = 0; i < 5; ++i)
        screen.announce();
    QCOMPARE(screen.syncs, 1);
    QTRY_COMPARE(screen.syncs, 2);
    QCoreApplication::processEvents();
    QCOMPARE(screen.syncs, 2);
    QCOMPARE(screen.made, 1);

    // Two fields of one batch: the screen never shows the state between them.
    QPointer<QWidget> welcome = screen.shown;
    screen.loading = true;
    screen.announce();
    screen.data = true;
    screen.announce();
    // Both flags change before the loop runs, so the screen goes straight from welcome to results
    // with a single `stateChanged`, and never passes through scanning.
    QTRY_COMPARE(screen.state(), State::results);
    QCOMPARE(states.count(), 1);
    QCOMPARE(screen.made, 2);
    QVERIFY(!welcome);
}

void ScanScreenTest::refreshKeysReachTheScreenOnlyWhileItIsShown()
{
    FlagScreen screen;
    screen.resize(400, 300);
    screen.show();
    // Shortcuts reach the screen only once its window is exposed and active.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // The platform's Refresh bindings plus F5 and Ctrl+R. Each key press must add exactly one
    // refresh.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Refresh);
    keys << QKeySequence(Qt::Key_F5) << QKeySequence(Qt::CTRL | Qt::Key_R);
    int expected = 0;
    for (const QKeySequence &key : keys) {
        QTest::keySequence(&screen, key);
        QCOMPARE(screen.refreshes, ++expected);
    }

    screen.hide();
    QVERIFY(!screen.isViewActive());
    // Once the screen is hidden, even a direct trigger does not reach `refresh()`.
    screen.refreshAction()->trigger();
    QCOMPARE(screen.refreshes, expected);
}

void ScanScreenTest::eachShowIsAnAppearance()
{
    FlagScreen screen;
    // The view counts as active before its first show, yet no appearance is counted until
    // `show()`.
    QVERIFY(screen.isViewActive());
    QCOMPARE(screen.appearances, 0);
    screen.show();
    QCOMPARE(screen.appearances, 1);
    screen.hide();
    QVERIFY(!screen.isViewActive());
    screen.show();
    QCOMPARE(screen.appearances, 2);
    QVERIFY(screen.isViewActive());
}

VANTOREL_TEST(ScanScreenTest)
#include "ScanScreenTest.moc"
