/*
 * Drives the whole market overview screen against the local test exchange. Each test builds a
 * Window holding a MarketOverviewView with its own data model, shows it, and waits for
 * initialDataChecked. It then presses the scan button, triggers the refresh action or sends keys,
 * and follows stateChanged and refreshEnded. Per-path faults on the exchange delay or fail the
 * ticker request. Snapshots are written through MarketOverviewCacheManager before a screen appears
 * and detected afterwards by their QSettings key. Every model a test creates is recorded as a weak
 * pointer so that cleanup can wait until each one is freed.
 */
#include "MarketOverviewViewTests.h"

#include "kit/GradientScanButton.h"
#include "kit/RadarScanningView.h"
#include "kit/TextLabel.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/ConsoleCapture.h"
#include "support/PreferencesFileFault.h"
#include "support/ScreenWindow.h"
#include "support/TestExchange.h"
#include "screens/market_overview/HighVolumeContractsCard.h"
#include "screens/market_overview/MarketOverviewCacheManager.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "screens/market_overview/MarketOverviewRowList.h"
#include "screens/market_overview/MarketOverviewView.h"
#include "screens/market_overview/MarketOverviewWelcomeView.h"
#include "screens/market_overview/MarketTrendStatsCard.h"
#include "screens/market_overview/TopDailyGainersCard.h"
#include "app/DataManager.h"
#include "app/ContentView.h"
#include "app/VantorelApp.h"

#include <QAction>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;
using State = MarketOverviewView::State;

// Lets State travel inside QVariant, which the data table column and QSignalSpy arguments need.
Q_DECLARE_METATYPE(MarketOverviewView::State)

namespace {

// The model's client is the test client, so every request it makes reaches the local exchange.
std::shared_ptr<MarketOverviewDataModel> testModel()
{
    MarketOverviewDataModel::Options options;
    options.client = testClient();
    return vantorel::makeModel<MarketOverviewDataModel>(std::move(options));
}

// Paths faulted or counted on the local exchange; the exchangeInfo count tells how many refreshes
// reached the network.
const std::string kExchangeInfo = "/fapi/v1/exchangeInfo";
const std::string kTicker = "/fapi/v1/ticker/24hr";
// The QSettings key a stored snapshot lives under; hasStoredSnapshot only checks its presence.
const QString kCacheKey = QStringLiteral("MarketOverviewCache");

// Models of the screens a test made; a refresh may keep one alive after its screen is gone.
std::vector<std::weak_ptr<MarketOverviewDataModel>> &screenModels()
{
    // Function-local static, shared by every test of the run and emptied by cleanup.
    static std::vector<std::weak_ptr<MarketOverviewDataModel>> models;
    return models;
}

// The screen, with a model of its own, inside a window of its own.
struct Window : ScreenWindow<MarketOverviewView>
{
    // Registers the model at construction so cleanup also waits for it.
    Window() : ScreenWindow(new MarketOverviewView(testModel())) { screenModels().push_back(view->marketDataModel()); }

    MarketOverviewDataModel &model() const { return *view->marketDataModel(); }
};

bool waitForRefreshEnd(MarketOverviewDataModel &model)
{
    // The spy exists only from this call on, so a refreshEnded emitted before it is missed and the
    // wait then times out.
    QSignalSpy ended(&model, &MarketOverviewDataModel::refreshEnded);
    // False when no refreshEnded arrives within the scan timeout.
    return ended.wait(vantorel::test::kScanTimeoutMs);
}

std::vector<State> states(const QSignalSpy &spy)
{
    std::vector<State> list;
    // Each emission's first argument is the new State.
    for (const QList<QVariant> &arguments : spy)
        list.push_back(arguments.at(0).value<State>());
    return list;
}

void pressScan(MarketOverviewView &view)
{
    GradientScanButton *button = view.welcomeView()->scanButton();
    // Clicks the centre of the drawn button rectangle, since the welcome test shows that points
    // outside the rounded shape do not press it.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->buttonRect().center().toPoint());
}

MarketOverviewCache snapshot(vantorel::SnapshotTime lastUpdated)
{
    // Two gainers and one high-volume contract, plus counts 7, 3 and 10 that later read back as a
    // 70.0% rising share and a total of 10; the first gainer's price 2.25 and the 1.5e10 volume
    // give the texts the freshness test checks.
    return {{DailyGainerContract("SNAPUSDT", 12.5, 2.25, 2.0, 3e8, 0.0001),
             DailyGainerContract("LATERUSDT", 4.0, 1.04, 1.0, 2e6, -0.0002)},
            {HighVolumeContract{"BTCUSDT", 1.5e10, -1.25, 0.5, 0.0001}},
            7,
            3,
            10,
            lastUpdated};
}

std::vector<std::string> symbolsOf(const std::vector<DailyGainerContract> &gainers)
{
    std::vector<std::string> symbols;
    for (const DailyGainerContract &gainer : gainers)
        symbols.push_back(gainer.symbol);
    return symbols;
}

std::vector<std::string> symbolsOf(const std::vector<HighVolumeContract> &contracts)
{
    std::vector<std::string> symbols;
    for (const HighVolumeContract &contract : contracts)
        symbols.push_back(contract.symbol);
    return symbols;
}

bool hasStoredSnapshot()
{
    // Only key presence is checked, not the stored contents.
    return QSettings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel")).contains(kCacheKey);
}

} // namespace

void MarketOverviewViewTest::init()
{
    // Each test starts with empty preferences, no faults and an empty request log, so its request
    // counts and stored snapshots are its own.
    vantorel::test::clearPreferences();
    testExchange().clearFaults();
    testExchange().clearRequests();
}

void MarketOverviewViewTest::cleanup()
{
    testExchange().clearFaults();
    // No refresh of this test may run on into the next one.
    const auto released = [] {
        return std::all_of(screenModels().begin(), screenModels().end(),
                           [](const std::weak_ptr<MarketOverviewDataModel> &model) { return model.expired(); });
    };
    // Fails here, after the scan timeout, if any model from this test is still held, for example
    // by a refresh that has not ended.
    QTRY_VERIFY_WITH_TIMEOUT(released(), vantorel::test::kScanTimeoutMs);
    screenModels().clear();
}

void MarketOverviewViewTest::stateFollowsTheModelFlags_data()
{
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<bool>("hasInitialData");
    QTest::addColumn<State>("state");

    // Scanning needs loading without data; once data exists, a running refresh keeps the results
    // shown.
    QTest::newRow("first refresh running") << true << false << State::scanning;
    QTest::newRow("no data yet") << false << false << State::welcome;
    QTest::newRow("data shown") << false << true << State::results;
    QTest::newRow("later refresh running keeps the cards") << true << true << State::results;
}

void MarketOverviewViewTest::stateFollowsTheModelFlags()
{
    QFETCH(bool, isLoading);
    QFETCH(bool, hasInitialData);
    QFETCH(State, state);
    QCOMPARE(MarketOverviewView::stateFor(isLoading, hasInitialData), state);
}

void MarketOverviewViewTest::firstVisitShowsWelcomeAndFetchesNothing()
{
    Window window;
    QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
    QVERIFY(window.show());
    QVERIFY(window.view->isViewActive());
    QTRY_VERIFY(!checked.isEmpty());
    // With no snapshot stored, the restore on appearance finds nothing and the view stays on
    // welcome.
    QCOMPARE(window.view->state(), State::welcome);
    QVERIFY(window.view->welcomeView() && window.view->welcomeView()->isVisible());

    // The refresh key belongs to the results; the welcome view waits for its button.
    window.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.frame));
    QTest::keyClick(&window.frame, Qt::Key_F5);
    QCoreApplication::processEvents();
    QVERIFY(!window.model().isLoading());
    QCOMPARE(window.view->state(), State::welcome);
    // Neither showing the screen nor F5 on welcome sends any request.
    QVERIFY(testExchange().requests().empty());
}

void MarketOverviewViewTest::scanShowsRadarThenTheCards()
{
    Window window;
    QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
    QVERIFY(window.show());
    QTRY_VERIFY(!checked.isEmpty());
    QSignalSpy stateChanges(window.view.data(), &MarketOverviewView::stateChanged);
    QSignalSpy ended(&window.model(), &MarketOverviewDataModel::refreshEnded);
    // Holds the ticker reply back a little, long enough to see the radar.
    LocalExchange::Fault slow;
    slow.delayMs = 300;
    slow.times = 1;
    testExchange().setFault(kTicker, slow);

    pressScan(*window.view);
    QTRY_COMPARE(window.view->state(), State::scanning);
    QVERIFY(window.view->radarView() && window.view->radarView()->isVisible());
    QVERIFY(window.view->radarView()->isAnimating());
    QVERIFY(!window.view->welcomeView());
    QVERIFY(ended.wait(vantorel::test::kScanTimeoutMs));
    QTRY_COMPARE(window.view->state(), State::results);
    // Exactly two transitions: no direct jump from welcome to results and no repeated scanning.
    QCOMPARE(states(stateChanges), (std::vector<State>{State::scanning, State::results}));
    QVERIFY(!window.view->radarView());
    QVERIFY(window.view->resultsView()->isVisible());

    // The exchange derives the expected overview from its own data, so the cards are compared with
    // it rather than with fixed symbols.
    const LocalExchange::ExpectedOverview expected = testExchange().expectedMarketOverview();
    QVERIFY(!expected.topGainerSymbols.empty());
    QVERIFY(!expected.highVolumeSymbols.empty());
    TopDailyGainersCard *gainers = window.view->topDailyGainersCard();
    HighVolumeContractsCard *highVolume = window.view->highVolumeContractsCard();
    MarketTrendStatsCard *trend = window.view->marketTrendStatsCard();
    QCOMPARE(symbolsOf(gainers->gainers()), expected.topGainerSymbols);
    QCOMPARE(gainers->rowList()->rows().size(), expected.topGainerSymbols.size());
    QCOMPARE(symbolsOf(highVolume->contracts()), expected.highVolumeSymbols);
    QCOMPARE(highVolume->rowList()->rows().size(), expected.highVolumeSymbols.size());
    QCOMPARE(trend->risingCount(), int64_t(expected.risingCount));
    QCOMPARE(trend->fallingCount(), int64_t(expected.fallingCount));
    QCOMPARE(trend->totalCount(), int64_t(expected.totalCount));
    // A successful refresh stores its snapshot.
    QVERIFY(hasStoredSnapshot());
}

void MarketOverviewViewTest::failedFirstRefreshGoesBackToWelcome()
{
    Window window;
    QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
    QVERIFY(window.show());
    QTRY_VERIFY(!checked.isEmpty());
    QSignalSpy stateChanges(window.view.data(), &MarketOverviewView::stateChanged);
    LocalExchange::Fault broken;
    broken.status = 500;
    // The 200 ms delay lets the scanning state begin before the 500 reply fails the refresh.
    broken.delayMs = 200;
    testExchange().setFault(kTicker, broken);

    pressScan(*window.view);
    QVERIFY(waitForRefreshEnd(window.model()));
    QTRY_COMPARE(window.view->state(), State::welcome);
    // A failed first refresh returns to welcome, leaves no data and stores no snapshot.
    QCOMPARE(states(stateChanges), (std::vector<State>{State::scanning, State::welcome}));
    QVERIFY(!window.model().hasInitialData());
    QVERIFY(window.view->welcomeView()->isVisible());
    QVERIFY(!hasStoredSnapshot());

    // The button tries again.
    testExchange().clearFaults();
    pressScan(*window.view);
    QVERIFY(waitForRefreshEnd(window.model()));
    QTRY_COMPARE(window.view->state(), State::results);
}

void MarketOverviewViewTest::failedLaterRefreshKeepsTheCards()
{
    // A fresh snapshot saved before the screen exists is restored on appearance, so the view
    // starts in results.
    MarketOverviewCacheManager().saveCache(snapshot(vantorel::systemNow()));
    Window window;
    QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
    QVERIFY(window.show());
    QTRY_VERIFY(!checked.isEmpty());
    QTRY_COMPARE(window.view->state(), State::results);
    // QPointer turns null if the card is deleted, so the later comparison also shows that the card
    // survived.
    QPointer<TopDailyGainersCard> gainers = window.view->topDailyGainersCard();
    const std::vector<QWidget *> gainerRows = gainers->rowList()->rows();
    QSignalSpy stateChanges(window.view.data(), &MarketOverviewView::stateChanged);

    LocalExchange::Fault broken;
    broken.status = 500;
    broken.delayMs = 200;
    testExchange().setFault(kTicker, broken);
    window.view->refreshAction()->trigger();
    // Loading is already true right after trigger, so the refresh starts before any event is
    // processed.
    QVERIFY(window.model().isLoading());
    QVERIFY(waitForRefreshEnd(window.model()));
    QCoreApplication::processEvents();

    // Not a single state change: the failed refresh leaves the snapshot's cards, rows and counts
    // as they were.
    QVERIFY(stateChanges.isEmpty());
    QCOMPARE(window.view->state(), State::results);
    QCOMPARE(window.view->topDailyGainersCard(), gainers.data());
    QCOMPARE(gainers->rowList()->rows(), gainerRows);
    QCOMPARE(symbolsOf(gainers->gainers()), (std::vector<std::string>{"SNAPUSDT", "LATERUSDT"}));
    QCOMPARE(symbolsOf(window.view->highVolumeContractsCard()->contracts()), std::vector<std::string>{"BTCUSDT"});
    QCOMPARE(window.view->marketTrendStatsCard()->totalCount(), int64_t(10));
    // The refresh action leaves the stored snapshot alone (only the timer clears it first).
    QVERIFY(hasStoredSnapshot());
}

void MarketOverviewViewTest::snapshotIsShownOnAppearanceOnlyWhileFresh_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("shown");

    // 590 s is inside the 600-second window and 601 s is past it.
    QTest::newRow("fresh") << 590 << true;
    QTest::newRow("older than 600 seconds") << 601 << false;
}

void MarketOverviewViewTest::snapshotIsShownOnAppearanceOnlyWhileFresh()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, shown);
    // The snapshot's time is set back by the row's age.
    MarketOverviewCacheManager().saveCache(snapshot(vantorel::systemNow() - std::chrono::seconds(ageSeconds)));

    Window window;
    // Before it is shown the view is on welcome; the restore happens only on appearance.
    QCOMPARE(window.view->state(), State::welcome);
    QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
    QVERIFY(window.show());
    QTRY_VERIFY(!checked.isEmpty());
    QTRY_COMPARE(window.view->state(), shown ? State::results : State::welcome);
    QVERIFY(testExchange().requests().empty());
    // A stale snapshot is neither shown nor kept in storage.
    QCOMPARE(hasStoredSnapshot(), shown);
    if (!shown)
        return;
    TopDailyGainersCard *gainers = window.view->topDailyGainersCard();
    QCOMPARE(symbolsOf(gainers->gainers()), (std::vector<std::string>{"SNAPUSDT", "LATERUSDT"}));
    // The first gainer's price 2.25 is shown with four decimals after the label text.
    QCOMPARE(gainers->rowList()->rows().front()->findChild<TextLabel *>(QStringLiteral("price"))->text(),
             QStringLiteral("当前: 2.2500"));
    HighVolumeContractsCard *highVolume = window.view->highVolumeContractsCard();
    QCOMPARE(highVolume->rowList()->rows().front()->findChild<TextLabel *>(QStringLiteral("volume"))->text(),
             QStringLiteral("15.0B"));
    MarketTrendStatsCard *trend = window.view->marketTrendStatsCard();
    // 7 of 10 rising gives 70.0%.
    QCOMPARE(trend->findChild<TextLabel *>(QStringLiteral("risingShare"))->text(), QStringLiteral("70.0%"));
    QCOMPARE(trend->findChild<TextLabel *>(QStringLiteral("totalCount"))->text(), QStringLiteral("10"));
}

void MarketOverviewViewTest::refreshKeyRefreshesOnlyWhileShown()
{
    MarketOverviewCacheManager().saveCache(snapshot(vantorel::systemNow()));
    Window window;
    QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
    QVERIFY(window.show());
    QTRY_VERIFY(!checked.isEmpty());
    QTRY_COMPARE(window.view->state(), State::results);
    window.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.frame));

    int refreshes = 0;
    // F5 and Ctrl+R each start a refresh while the screen is shown; each refresh makes one
    // exchangeInfo request, so the count tracks the refreshes.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_F5), QKeyCombination(Qt::CTRL | Qt::Key_R)}) {
        QTest::keyClick(&window.frame, key.key(), key.keyboardModifiers());
        QVERIFY2(window.model().isLoading(), qPrintable(QKeySequence(key).toString()));
        QVERIFY(waitForRefreshEnd(window.model()));
        ++refreshes;
        QCOMPARE(testExchange().requestCount(kExchangeInfo), refreshes);
    }
    QCOMPARE(window.view->state(), State::results);

    window.view->hide();
    QVERIFY(!window.view->isViewActive());
    // Hidden, neither the key nor a direct trigger of the action starts a refresh, so the refusal
    // does not depend on the key path.
    QTest::keyClick(&window.frame, Qt::Key_F5);
    window.view->refreshAction()->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!window.model().isLoading());
    QCOMPARE(testExchange().requestCount(kExchangeInfo), refreshes);

    window.view->show();
    QVERIFY(window.view->isViewActive());
    // Shown again, the action refreshes once more.
    window.view->refreshAction()->trigger();
    QVERIFY(window.model().isLoading());
    QVERIFY(waitForRefreshEnd(window.model()));
    QCOMPARE(testExchange().requestCount(kExchangeInfo), refreshes + 1);
}

void MarketOverviewViewTest::refreshKeepsTheRowsOfStayingContracts()
{
    Window window;
    QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
    QVERIFY(window.show());
    QTRY_VERIFY(!checked.isEmpty());
    pressScan(*window.view);
    QVERIFY(waitForRefreshEnd(window.model()));
    QTRY_COMPARE(window.view->state(), State::results);
    HighVolumeContractsCard *highVolume = window.view->highVolumeContractsCard();
    TopDailyGainersCard *gainers = window.view->topDailyGainersCard();
    const std::vector<QWidget *> contractRows = highVolume->rowList()->rows();
    const std::vector<QWidget *> gainerRows = gainers->rowList()->rows();
    QVERIFY(!contractRows.empty());
    QVERIFY(!gainerRows.empty());

    // The local exchange answers with the same data, so the high-volume card is expected to keep
    // each row widget for a symbol that stays.
    window.view->refreshAction()->trigger();
    QVERIFY(waitForRefreshEnd(window.model()));
    QCoreApplication::processEvents();
    // The market has not moved: the same contracts keep their rows, the cards stay.
    QCOMPARE(window.view->highVolumeContractsCard(), highVolume);
    QCOMPARE(highVolume->rowList()->rows(), contractRows);
    // Gainers are new values with new ids: their rows are made anew.
    QCOMPARE(gainers->rowList()->rows().size(), gainerRows.size());
    // Same count but none of the old widgets: every gainer row is replaced.
    for (QWidget *row : gainers->rowList()->rows())
        QVERIFY(std::find(gainerRows.begin(), gainerRows.end(), row) == gainerRows.end());
}

void MarketOverviewViewTest::closingDuringARefreshReleasesTheModelAfterIt()
{
    // A QPointer, so watching the model does not keep it alive.
    QPointer<MarketOverviewDataModel> model;
    {
        Window window;
        QSignalSpy checked(&window.model(), &MarketOverviewDataModel::initialDataChecked);
        QVERIFY(window.show());
        QTRY_VERIFY(!checked.isEmpty());
        LocalExchange::Fault slow;
        slow.delayMs = 300;
        testExchange().setFault(kTicker, slow);
        pressScan(*window.view);
        QVERIFY(window.model().isLoading());
        model = window.view->marketDataModel().get();
    }
    // The running refresh holds the model, ends, publishes into it and stores its snapshot.
    QVERIFY(model);
    QTRY_VERIFY_WITH_TIMEOUT(!model, vantorel::test::kScanTimeoutMs);
    QVERIFY(hasStoredSnapshot());
}

void MarketOverviewViewTest::returningToTheTabShowsTheSnapshotWithANewModel()
{
    DataManager::Options options;
    options.client = testClient();
    // The full application, whose opening screen is the market overview.
    VantorelApp app(std::move(options));
    ContentView *window = app.openWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *first = qobject_cast<MarketOverviewView *>(window->currentScreen());
    QVERIFY(first);
    QTRY_VERIFY(first->welcomeView());
    pressScan(*first);
    QVERIFY(waitForRefreshEnd(*first->marketDataModel()));
    QTRY_COMPARE(first->state(), State::results);
    const std::vector<std::string> shown = symbolsOf(first->highVolumeContractsCard()->contracts());
    std::weak_ptr<MarketOverviewDataModel> firstModel = first->marketDataModel();

    // Leaving the tab destroys the screen, and with no refresh running its model must be freed.
    window->setSelectedTab(TabSelection::named("settings"));
    QTRY_VERIFY(firstModel.expired());
    // Cleared so that the counts below refer only to the return to the tab.
    testExchange().clearRequests();
    window->setSelectedTab(TabSelection::named("marketOverview"));
    auto *second = qobject_cast<MarketOverviewView *>(window->currentScreen());
    QVERIFY(second && second != first);
    // Recorded by hand because this screen was not built through Window.
    screenModels().push_back(second->marketDataModel());
    QTRY_COMPARE(second->state(), State::results);
    QCOMPARE(symbolsOf(second->highVolumeContractsCard()->contracts()), shown);
    // The stored snapshot is shown with no request at all.
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 0);
    QCOMPARE(testExchange().requestCount(kTicker), 0);
}

void MarketOverviewViewTest::windowWithAFifoForItsPreferencesCloses()
{
    DataManager::Options options;
    options.client = testClient();
    VantorelApp app(std::move(options));
    // Made after the application, so that it ends first: should the restore wait at the FIFO
    // after all, the fault's end releases it.
    const PreferencesFileFault fault(PreferencesFileFault::fifo);
    // Confirms that the fault is in place before the window is opened.
    QVERIFY(fault.holds());
    QPointer<ContentView> window = app.openWindow();
    auto *screen = qobject_cast<MarketOverviewView *>(window->currentScreen());
    QVERIFY(screen);
    std::weak_ptr<MarketOverviewDataModel> model = screen->marketDataModel();
    screenModels().push_back(model);
    QSignalSpy checked(screen->marketDataModel().get(), &MarketOverviewDataModel::initialDataChecked);
    // Captures console output from before the show, so the warnings of the restore are caught.
    ConsoleCapture console;
    window->show();
    // The restore on appearance ends at once, as without a snapshot.
    const bool restored = QTest::qWaitFor([&] { return !checked.isEmpty(); }, 30'000);
    const QStringList lines = console.lines();
    // Restored before any check, so failure messages reach the real console.
    console.restore();
    QVERIFY2(restored, "the restore is still waiting");
    QCOMPARE(screen->state(), State::welcome);
    QVERIFY(window->close());
    // Nothing of the closed window's is left at work.
    QTRY_VERIFY(!window);
    QTRY_VERIFY(model.expired());
    // Exactly one preferences-file line, ending in the fault's path, and exactly one market
    // overview line.
    QCOMPARE(lines.filter(QStringLiteral("设置文件")),
             QStringList{QStringLiteral("设置文件不是普通文件，不读取也不保存缓存数据: ") + fault.path()});
    QCOMPARE(lines.filter(QStringLiteral("市场概览")), QStringList{QStringLiteral("没有找到市场概览缓存数据")});
}

VANTOREL_TEST(MarketOverviewViewTest)
