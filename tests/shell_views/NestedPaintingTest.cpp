#include "ShellViewsEnvironment.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/SteppedAnimationClock.h"

#include "app/ContentView.h"
#include "app/VantorelApp.h"
#include "app/TabSelection.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTest>

// A screen fades in when its tab is selected, and many of its parts draw through effects of
// their own (card shadows, loading rings that reach past their frame). Painting the window at
// any moment of the fade, also synchronously (a button press repaints at once), must never
// open a second painter on the window's paint device: Qt warns of every such attempt, and a
// part then drawn with the failed painter crashed the program. Every warning fails these tests.

namespace {

// Every Qt warning fails the running test, but the offscreen platform's note that it ignores
// size hints.
void failOnEveryWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints)")));
}

// Every request waits for a reply that never comes until the test clears the faults, so each
// scan, refresh, analysis and connection check stays in its loading look with its rings
// turning.
void holdEveryReply()
{
    LocalExchange::Fault silent;
    silent.silent = true;
    localExchange().setFault("*", silent);
}

// The first shown, enabled button of `screen` among the ways a screen starts its work.
QAbstractButton *startButton(QWidget *screen)
{
    for (const char *name : {"scanButton", "startScanButton", "analyzeButton"}) {
        for (auto *button : screen->findChildren<QAbstractButton *>(QString::fromLatin1(name))) {
            if (button->isVisible() && button->isEnabled())
                return button;
        }
    }
    return nullptr;
}

// Moves the fade of the screen just shown to its very end: the screen is drawn fully opaque
// while the queued removal of its fade has not run yet.
void stepToTheEndOfTheFade(SteppedAnimationClock &clock)
{
    for (int elapsed = 0; elapsed <= ContentView::kSwitchMs; elapsed += 50)
        clock.step(50);
}

} // namespace

void NestedPaintingTest::init()
{
    localExchange().clearFaults();
}

void NestedPaintingTest::cleanup()
{
    localExchange().clearFaults();
    WAIT_FOR_WORKERS();
}

void NestedPaintingTest::busyScreensRepaintedAsTheyFadeIn()
{
    failOnEveryWarning();
    holdEveryReply();
    SteppedAnimationClock clock;
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *refresh = window->findChild<QAbstractButton *>(QStringLiteral("connectionRefreshButton"));
    QVERIFY(refresh);

    for (const TabSelection &tab : TabSelection::allCases()) {
        window->setSelectedTab(tab);
        QWidget *screen = window->currentScreen();
        // The screen shows once the event loop has turned; its work starts while it fades in,
        // so its loading look is inside the fade.
        QCoreApplication::processEvents();
        clock.step(100);
        if (QAbstractButton *start = startButton(screen))
            QTest::mouseClick(start, Qt::LeftButton);
        QCoreApplication::processEvents();
        clock.step(50);
        window->repaint();
        stepToTheEndOfTheFade(clock);
        // A press repaints the button, and with it every part waiting to be drawn, at once.
        QTest::mousePress(refresh, Qt::LeftButton);
        QTest::mouseRelease(refresh, Qt::LeftButton);
        window->repaint();
        clock.step(50);
        window->repaint();
        QCoreApplication::processEvents();
    }
}

void NestedPaintingTest::screenResizedAsItFadesIn()
{
    failOnEveryWarning();
    SteppedAnimationClock clock;
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    for (const char *next : {"settings", "factorAnalysis"}) {
        window->setSelectedTab(TabSelection::named("quantitativeAnalysis"));
        for (int step = 0; step < 6; ++step)
            clock.step(50);
        window->setSelectedTab(TabSelection::named(next));
        QCoreApplication::processEvents();
        stepToTheEndOfTheFade(clock);
        // Each new size is drawn at once, before the queued end of the fade.
        for (const QSize size : {QSize(1000, 800), QSize(1300, 950), QSize(1200, 900)}) {
            window->resize(size);
            window->repaint();
            clock.step(30);
        }
        QCoreApplication::processEvents();
    }
}

VANTOREL_TEST(NestedPaintingTest)
