/*
 * Checks the application window as a whole: its default and minimum size, the sidebar and top bar
 * at the minimum, the tab shown first, how selecting a tab builds, keeps or replaces the screen
 * and cross-fades it, that windows share one data manager while each keeps its own tab, and the
 * keys that close a window or end the program. Each test builds its own VantorelApp from
 * testAppOptions and opens windows through it. The top bar's texts are read through labels found
 * by their object names.
 */
#include "ShellViewsEnvironment.h"
#include "support/QtTestRun.h"

#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/SidebarItemView.h"
#include "app/SidebarView.h"
#include "app/TopNavigationBar.h"
#include "app/VantorelApp.h"
#include "kit/DesignSystem.h"
#include "screens/funding_rate/FundingRateView.h"
#include "screens/holdings/HoldingsView.h"
#include "kit/TextLabel.h"
#include "kit/analysis/SymbolInputField.h"
#include "screens/holdings/FuturesDataModel.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The text of the top bar's label named topBarTitle, searched for among all of the bar's
// descendants.
QString topBarTitle(ContentView &view)
{
    return view.topBar()->findChild<TextLabel *>(QStringLiteral("topBarTitle"))->text();
}

QString topBarSubtitle(ContentView &view)
{
    return view.topBar()->findChild<TextLabel *>(QStringLiteral("topBarSubtitle"))->text();
}

} // namespace

// Runs before each test so that a fault left on the local exchange by an earlier test, such as the
// stalled ticker of windowKeys, cannot hold back or break this test's scans.
void WindowTest::init()
{
    localExchange().clearFaults();
}

// The window opens at 1200x900. A resize below 1000x800 stops at that minimum, and with no maximum
// set, 2400x1600 is kept as asked.
void WindowTest::opensAtDefaultSizeAndKeepsItsMinimum()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    QCOMPARE(window->size(), QSize(1200, 900));
    QCOMPARE(window->minimumSize(), QSize(1000, 800));
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window->resize(640, 480);
    QCOMPARE(window->size(), QSize(1000, 800));
    window->resize(2400, 1600);
    QCOMPARE(window->size(), QSize(2400, 1600));
}

// At the minimum width of 1000, the sidebar keeps 280 px and spans the full 800 px height. That
// leaves 1000 - 280 = 720 px to its right for both the top bar, which starts at x 280, and the
// current screen.
void WindowTest::sidebarKeepsItsWidthAtTheMinimum()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->resize(1000, 800);
    window->show();
    QCOMPARE(window->sidebar()->width(), 280);
    QCOMPARE(window->sidebar()->height(), 800);
    QCOMPARE(window->topBar()->width(), 720);
    QCOMPARE(window->topBar()->x(), 280);
    QCOMPARE(window->currentScreen()->width(), 720);
}

// The first window is moved to settings beforehand, so the second one starting on the market
// overview shows that the selected tab belongs to each window, not to the shared data manager.
void WindowTest::newWindowSharesTheDataManager()
{
    VantorelApp app(testAppOptions());
    ContentView *first = app.openWindow();
    first->show();
    first->setSelectedTab(TabSelection::named("settings"));

    auto *action = first->findChild<QAction *>(QStringLiteral("newWindowAction"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("New Window"));
    QCOMPARE(action->shortcut(), QKeySequence(QKeySequence::New));
    action->trigger();

    const QList<ContentView *> windows = app.windows();
    QCOMPARE(windows.size(), 2);
    ContentView *second = windows.last();
    QVERIFY(second->isVisible());
    QCOMPARE(second->size(), QSize(1200, 900));
    QCOMPARE(&second->dataManager(), &first->dataManager());
    // Each window has its own tab; the second starts on the market overview.
    QCOMPARE(second->selectedTab(), TabSelection::named("marketOverview"));
    QCOMPARE(first->selectedTab(), TabSelection::named("settings"));

    second->close();
    // The closed window leaves the list only once the event loop has run, so QTRY waits for it.
    QTRY_COMPARE(app.windows().size(), 1);
}

// The first sidebar item is the selected one, the top bar shows the market overview's title and
// subtitle, and the screen fills its parent's whole rect.
void WindowTest::firstDisplayShowsTheMarketOverview()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    QCOMPARE(window->selectedTab(), TabSelection::named("marketOverview"));
    QVERIFY(window->sidebar()->items().first()->isSelected());
    QCOMPARE(topBarTitle(*window), QStringLiteral("市场全局"));
    QCOMPARE(topBarSubtitle(*window), QStringLiteral("全市场概览和高交易量合约分析"));
    QWidget *screen = window->currentScreen();
    QVERIFY(screen && screen->isVisible());
    QCOMPARE(screen->geometry(), screen->parentWidget()->rect());
}

// The content area's middle pixel is compared with the design system's background colour after the
// current screen has been deleted, so that colour must come from the area itself.
void WindowTest::contentAreaShowsTheBackgroundBehindTheScreen()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    auto *area = window->findChild<QWidget *>(QStringLiteral("contentArea"));
    QVERIFY(area);
    // Even with no screen in it.
    delete window->currentScreen();
    const QImage image = area->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).rgb(),
             DesignSystem::Colors::background().rgb());
}

// A QPointer turns null once the widget it watches is deleted. Each tab change therefore deletes
// the previous screen at once, and returning to a tab builds a new instance instead of reusing
// one.
void WindowTest::selectingAnotherTabBuildsAFreshScreen()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    QPointer<QWidget> first = window->currentScreen();
    window->setSelectedTab(TabSelection::named("buyingOpportunity"));
    QVERIFY(first.isNull());
    QPointer<QWidget> buying = window->currentScreen();
    QVERIFY(buying);
    window->setSelectedTab(TabSelection::named("factorAnalysis"));
    QVERIFY(buying.isNull());
    window->setSelectedTab(TabSelection::named("buyingOpportunity"));
    QVERIFY(window->currentScreen());
    QVERIFY(window->currentScreen() != buying.data());
    QCOMPARE(topBarTitle(*window), QStringLiteral("买入时机"));
}

// Right after the switch, the new screen and the top bar's text container carry graphics effects,
// and the content area holds one extra child that shows the old look fading out. All three return
// to their earlier state when the fade ends, which the QTRY checks wait for.
void WindowTest::switchingTabsCrossFadesTheScreenAndTheTopBar()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *area = window->findChild<QWidget *>(QStringLiteral("contentArea"));
    auto *texts = window->topBar()->findChild<QWidget *>(QStringLiteral("topBarTexts"));
    const int childrenBefore = area->children().size();
    window->setSelectedTab(TabSelection::named("settings"));

    // The new screen and the new texts fade in while the old looks, laid over them, fade out.
    QVERIFY(window->currentScreen()->graphicsEffect());
    QVERIFY(texts->graphicsEffect());
    QCOMPARE(area->children().size(), childrenBefore + 1);
    QCOMPARE(topBarTitle(*window), QStringLiteral("设置"));
    // The old screen itself went at once; its look goes when the fade ends.
    QTRY_VERIFY(!window->currentScreen()->graphicsEffect());
    QTRY_VERIFY(!texts->graphicsEffect());
    QTRY_COMPARE(area->children().size(), childrenBefore);
}

// Neither a repeated setSelectedTab nor a click on the last sidebar item replaces the settings
// screen, and that screen is still alive afterwards.
void WindowTest::reselectingTheShownTabKeepsItsScreen()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    window->setSelectedTab(TabSelection::named("settings"));
    QPointer<QWidget> settings = window->currentScreen();
    window->setSelectedTab(TabSelection::named("settings"));
    QCOMPARE(window->currentScreen(), settings.data());
    QTest::mouseClick(window->sidebar()->items().last(), Qt::LeftButton);
    QCOMPARE(window->currentScreen(), settings.data());
    QVERIFY(settings);
}

// The check starts only once the monitor reports connected. A manual check then makes the data
// manager emit changed twice, and the screen must stay the same instance through both.
void WindowTest::modelChangesDoNotRebuildTheScreen()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    QPointer<QWidget> screen = window->currentScreen();
    ConnectionMonitor *monitor = app.dataManager().connectionMonitor();
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    QSignalSpy changes(&app.dataManager(), &DataManager::changed);
    monitor->manualCheck();
    QTRY_COMPARE(changes.count(), 2);
    QCOMPARE(window->currentScreen(), screen.data());
}

void WindowTest::holdingsAndFundingScreensShowTheKeptModels_data()
{
    QTest::addColumn<QString>("tab");
    QTest::newRow("holdings") << QStringLiteral("holdings");
    QTest::newRow("funding rate") << QStringLiteral("fundingRate");
}

// The current screen is cast to each view type to read the model it shows, which must be the one
// the data manager keeps. Leaving for settings builds a new screen on return, and that screen
// still shows the same model object.
void WindowTest::holdingsAndFundingScreensShowTheKeptModels()
{
    QFETCH(QString, tab);
    const TabSelection selection = TabSelection::named(tab.toStdString());
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    window->setSelectedTab(selection);
    const auto shownModel = [window]() -> QObject * {
        if (auto *holdings = dynamic_cast<HoldingsView *>(window->currentScreen()))
            return holdings->model();
        if (auto *fundingRate = dynamic_cast<FundingRateView *>(window->currentScreen()))
            return fundingRate->model();
        return nullptr;
    };
    QObject *kept = selection == TabSelection::named("holdings") ? static_cast<QObject *>(app.dataManager().futuresDataModel())
                                                  : static_cast<QObject *>(app.dataManager().fundingRateDataModel());
    QCOMPARE(shownModel(), kept);
    // Coming back shows the same model instance.
    window->setSelectedTab(TabSelection::named("settings"));
    window->setSelectedTab(selection);
    QCOMPARE(shownModel(), kept);
}

// Each row sends Ctrl plus the key either to the second window itself or to the contract field of
// its factor analysis screen. The quits column tells whether the program must end.
void WindowTest::windowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inTextField");
    QTest::addColumn<bool>("quits");
    QTest::newRow("Ctrl+W closes the active window") << int(Qt::Key_W) << false << false;
    QTest::newRow("Ctrl+W from the contract field") << int(Qt::Key_W) << true << false;
    QTest::newRow("Ctrl+Q ends the program") << int(Qt::Key_Q) << false << true;
    QTest::newRow("Ctrl+Q from the contract field") << int(Qt::Key_Q) << true << true;
}

void WindowTest::windowKeys()
{
    QFETCH(int, key);
    QFETCH(bool, inTextField);
    QFETCH(bool, quits);
    VantorelApp app(testAppOptions());
    QPointer<ContentView> first = app.openWindow();
    first->show();
    // A scan that cannot end while the keys are pressed: neither key waits for it.
    LocalExchange::Fault stalled;
    // A silent fault on the 24-hour ticker keeps the futures scan running. The scope guard clears
    // the fault even when a check fails early, and the scan must still be running after the key
    // has acted.
    stalled.silent = true;
    localExchange().setFault("/fapi/v1/ticker/24hr", stalled);
    const auto release = qScopeGuard([] { localExchange().clearFaults(); });
    app.dataManager().futuresDataModel()->scanData();
    QTRY_VERIFY(app.dataManager().futuresDataModel()->isScanRunning());
    first->findChild<QAction *>(QStringLiteral("newWindowAction"))->trigger();
    QPointer<ContentView> second = app.windows().last();
    QVERIFY(QTest::qWaitForWindowActive(second));
    QWidget *target = second;
    // The key goes to a focused line edit, so both shortcuts must also work while a text field
    // holds the focus.
    if (inTextField) {
        second->setSelectedTab(TabSelection::named("factorAnalysis"));
        auto *field = second->currentScreen()->findChild<SymbolInputField *>();
        QVERIFY(field);
        field->lineEdit()->setFocus();
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        target = field->lineEdit();
    }

    // The key is pressed inside the application's own event loop, which Ctrl+Q must end; a
    // loop still running once the key's command is done ends with 1.
    QTimer notEnded;
    notEnded.setSingleShot(true);
    connect(&notEnded, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // The press runs from a timer so that it happens inside exec. Afterwards, a zero-delay timer
    // is queued to exit with 1. If Ctrl+Q has already quit the loop with 0, exec returns before
    // that timer fires. If the loop was not quit, that timer ends it with 1.
    QTimer press;
    press.setSingleShot(true);
    connect(&press, &QTimer::timeout, [&] {
        QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
        notEnded.start(0);
    });
    press.start(0);
    QCOMPARE(QCoreApplication::exec(), quits ? 0 : 1);

    // The closed window is deleted only later, so QTRY waits for it. Ctrl+Q also takes the first
    // window, leaving none, while Ctrl+W leaves the first window open.
    QTRY_VERIFY(second.isNull());
    QCOMPARE(first.isNull(), quits);
    QCOMPARE(app.windows().size(), quits ? 0 : 1);
    QVERIFY(app.dataManager().futuresDataModel()->isScanRunning());
}

VANTOREL_TEST(WindowTest)

namespace {
// The windows look as the application draws them.
const vantorel::test::TestSetup lookOfTheApplication(&VantorelApp::setUpApplication);
} // namespace
