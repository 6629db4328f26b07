/*
 * Drives the holdings screen against the local test exchange. Each test shows a HoldingsView over
 * a FuturesDataModel, sets faults on exchange paths, and presses the welcome or header scan
 * button. It then waits for scanEnded and checks the view state, rows, header cards and the
 * snapshot store. init clears preferences, faults and request records before each test, and
 * cleanup waits for every model task to end. Two tests open a whole VantorelApp instead, to check
 * that the tab keeps one model across visits.
 */
#include "../ScanScreenFixture.h"
#include "support/HoldingsFixture.h"
#include "HoldingsViewTests.h"

#include "app/ContentView.h"
#include "kit/CircleEmblem.h"
#include "kit/DesignSystem.h"
#include "kit/GradientScanButton.h"
#include "kit/ScanRadarDial.h"
#include "kit/StatCardView.h"
#include "kit/TechButton.h"
#include "kit/TextLabel.h"
#include "runtime/ModelTask.h"
#include "screens/holdings/EmptyStateView.h"
#include "screens/holdings/HeaderStatsView.h"
#include "screens/holdings/HoldingsCacheManager.h"
#include "screens/holdings/HoldingsRadarScanningView.h"
#include "screens/holdings/HoldingsResultList.h"
#include "screens/holdings/HoldingsView.h"
#include "screens/holdings/HoldingsWelcomeView.h"
#include "screens/holdings/TradingListRowView.h"
#include "support/QtTestRun.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

using namespace std::chrono_literals;
using namespace HoldingsFixture;
using namespace ScanScreenFixture;
using State = HoldingsView::State;

namespace {

// The holdings screen in its window; showing it waits for its snapshot check.
struct Window : ScanScreenFixture::ScreenWindow<HoldingsView, FuturesDataModel>
{
    using Base = ScanScreenFixture::ScreenWindow<HoldingsView, FuturesDataModel>;

    // Passing an existing model lets two windows show the same model one after the other, as
    // snapshotIsNotAppliedOverARunningScan does.
    explicit Window(std::shared_ptr<FuturesDataModel> shown = makeModel()) : Base(std::move(shown)) {}

    bool show()
    {
        // The spy is made before Base::show, so an initialDataChecked emitted during the show is
        // already recorded. The wait is needed only when the spy is still empty.
        QSignalSpy checked(model.get(), &FuturesDataModel::initialDataChecked);
        return Base::show() && (!checked.isEmpty() || checked.wait(kScanTimeoutMs));
    }
};

void pressWelcome(HoldingsView &view)
{
    GradientScanButton *button = view.welcomeView()->scanButton();
    // Clicks at the centre of the button's buttonRect rather than at the centre of the whole
    // widget.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->buttonRect().center().toPoint());
}

void pressHeaderScan(HoldingsView &view)
{
    QTest::mouseClick(view.headerView()->scanButton(), Qt::LeftButton);
}

std::vector<std::string> expectedSymbols()
{
    return testExchange().expectedHoldingsSymbols();
}

// Two rows stamped with `at`. Tests that show them expect the symbols in this order: STOREDUSDT,
// then KEPTUSDT.
HoldingsCache storedRows(vantorel::SnapshotTime at)
{
    return {{row("STOREDUSDT", "0.5"), row("KEPTUSDT", "0.6")}, at};
}

// Shows the screen over a fresh stored result of two rows and waits for the rows.
bool showStoredRows(Window &window)
{
    // Stamped with the real current time, so the snapshot is fresh when the screen checks it on
    // appearing. It is saved before show for that check to find it.
    HoldingsCacheManager().saveCache(storedRows(vantorel::systemNow()));
    return window.show() && QTest::qWaitFor(
                                [&] {
                                    // Both conditions are needed: the results state alone can hold
                                    // before the two row views are built.
                                    return window.view->state() == State::results
                                           && window.view->resultList()->rowViews().size() == 2;
                                },
                                kScanTimeoutMs);
}

} // namespace

void HoldingsViewTest::init()
{
    vantorel::test::clearPreferences();
    testExchange().clearFaults();
    testExchange().clearRequests();
}

void HoldingsViewTest::cleanup()
{
    // Faults are cleared first, so a held or slowed request can finish and the active task count
    // can reach zero.
    testExchange().clearFaults();
    // No scan of this test may run on into the next one.
    QTRY_VERIFY_WITH_TIMEOUT(vantorel::ModelTask::activeCount() == 0, kScanTimeoutMs);
}

void HoldingsViewTest::emptyStateOnlyOnceAScanHasEndedWithNothing_data()
{
    // Rows for the pure rule in showsEmptyState: the empty state shows only when no scan is
    // loading and the list is empty. Only the first row is true.
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<bool>("listIsEmpty");
    QTest::addColumn<bool>("emptyState");
    QTest::newRow("result without match") << false << true << true;
    QTest::newRow("result with matches") << false << false << false;
    // While a rescan runs, an emptied list still shows its column header instead of the empty
    // state.
    QTest::newRow("rescan, emptied: the column header only") << true << true << false;
    QTest::newRow("rescan, refilling") << true << false << false;
}

void HoldingsViewTest::emptyStateOnlyOnceAScanHasEndedWithNothing()
{
    QFETCH(bool, isLoading);
    QFETCH(bool, listIsEmpty);
    QFETCH(bool, emptyState);
    QCOMPARE(HoldingsView::showsEmptyState(isLoading, listIsEmpty), emptyState);
}

void HoldingsViewTest::firstVisitShowsWelcomeAndFetchesNothing()
{
    Window window;
    // Preferences were cleared in init, so no snapshot exists and the screen lands on the welcome
    // card.
    QVERIFY(window.show());
    QVERIFY(window.view->isViewActive());
    QCOMPARE(window.view->state(), State::welcome);
    HoldingsWelcomeView *welcome = window.view->welcomeView();
    QVERIFY(welcome && welcome->isVisible());
    QCOMPARE(welcome->findChild<TextLabel *>(QStringLiteral("welcomeTitle"))->text(), QStringLiteral("大户持仓量监控"));
    QCOMPARE(welcome->findChild<TextLabel *>(QStringLiteral("welcomeDescription"))->text(),
             QStringLiteral("监控24小时交易额超过1000万USDT\n且多空比小于1的合约"));
    QCOMPARE(welcome->scanButton()->text(), QStringLiteral("立即扫描"));
    QCOMPARE(welcome->scanButton()->hoverScale(), 1.0);
    QCOMPARE(errorLine(welcome, "welcomeError"), QString());

    // The refresh belongs to a shown list; the welcome card waits for its button.
    QVERIFY(!window.view->refreshAction()->isEnabled());
    // Triggering the disabled action must change nothing: no loading, no state change and no
    // request.
    window.view->refreshAction()->trigger();
    QVERIFY(!window.model->isLoading());
    QCOMPARE(window.view->state(), State::welcome);
    // Showing the screen without a snapshot sends no request to the exchange.
    QVERIFY(testExchange().requests().empty());
}

void HoldingsViewTest::welcomeButtonShowsTheRadarAtOnceThenTheList()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy states(window.view.data(), &HoldingsView::stateChanged);
    // The contract list is held back until the radar has been seen.
    testExchange().setFault(kExchangeInfo, held());

    pressWelcome(*window.view);
    QVERIFY(window.model->isLoading());
    QTRY_COMPARE(window.view->state(), State::scanning);
    HoldingsRadarScanningView *radar = window.view->radarView();
    QVERIFY(radar && radar->isVisible());
    QVERIFY(radar->dial()->isAnimating());
    // The contract list is still held, so the radar counts nothing and names no symbol yet.
    QCOMPARE(radar->countText(), QStringLiteral("0 / 0"));
    QCOMPARE(radar->foundText(), QStringLiteral("0 个符合条件"));
    QVERIFY(!radar->isCurrentSymbolShown());

    testExchange().clearFaults();
    // Clearing the faults releases the held contract list request, and the scan runs to its end.
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->state(), State::results);
    QCOMPARE(states.count(), 2);
    QVERIFY(!window.view->radarView());
    HoldingsResultList *list = window.view->resultList();
    QVERIFY(list->isVisible());
    QVERIFY(!window.view->isShowingEmptyState());
    const std::vector<std::string> expected = expectedSymbols();
    QVERIFY(!expected.empty());
    QCOMPARE(symbolsOf(list->symbols()), expected);
    QCOMPARE(list->rowViews().size(), expected.size());

    HeaderStatsView *header = window.view->headerView();
    QCOMPARE(header->progressCard()->value(), QStringLiteral("已完成"));
    // The subtitle carries the model's own lastUpdate text after the scan.
    QCOMPARE(header->progressCard()->subtitle(), QStringLiteral("上次扫描: ") + window.model->lastUpdate());
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::success());
    QVERIFY(!header->progressCard()->isAnimated());
    QCOMPARE(header->matchesCard()->value(), QString::number(expected.size()));
    QCOMPARE(header->filterCard()->value(), QStringLiteral("多空比 < 1"));
    QCOMPARE(header->filterCard()->subtitle(), QStringLiteral("24小时成交量 > 1000万 USDT"));
    // Polls, because the header button may be enabled only after the view has processed the scan's
    // end.
    QTRY_VERIFY(header->scanButton()->isEnabled());
}

void HoldingsViewTest::scanWithNoMatchShowsTheEmptyState()
{
    Window window;
    QVERIFY(window.show());
    // The matches' position ratios fail, every other contract's answers: no contract is kept,
    // yet the scan itself succeeds.
    failFor(kPositionRatio, expectedSymbols(), 500);
    pressWelcome(*window.view);
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->state(), State::results);
    QTRY_VERIFY(window.view->isShowingEmptyState());
    // An empty error message is what separates this case from a failed scan.
    QCOMPARE(window.model->errorMessage(), QString());
    EmptyStateView *empty = window.view->emptyStateView();
    QVERIFY(empty->isVisible());
    QVERIFY(!window.view->resultList()->isVisible());
    QCOMPARE(empty->findChild<TextLabel *>(QStringLiteral("emptyStateTitle"))->text(), QStringLiteral("未发现交易机会"));
    QCOMPARE(empty->findChild<TextLabel *>(QStringLiteral("emptyStateDescription"))->text(),
             QStringLiteral("当前没有符合条件的合约：\n多空比 < 1 且 24小时成交量 > 1000万 USDT"));
    QCOMPARE(errorLine(empty, "emptyStateError"), QString());
    QCOMPARE(window.view->headerView()->matchesCard()->value(), QStringLiteral("0"));
    // No list, no refresh key.
    QVERIFY(!window.view->refreshAction()->isEnabled());
}

void HoldingsViewTest::failedFirstScanShowsItsErrorOnTheWelcomeCard()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy states(window.view.data(), &HoldingsView::stateChanged);
    // Status 500 after a 200 ms delay on the contract list, so the whole scan fails.
    testExchange().setFault(kExchangeInfo, fault(500, 200));
    pressWelcome(*window.view);
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->state(), State::welcome);
    // Welcome to scanning, then back to welcome. A failed first scan never reaches results.
    QCOMPARE(states.count(), 2);
    const QString error = window.model->errorMessage();
    QVERIFY(error.startsWith(QStringLiteral("错误: ")));
    QCOMPARE(errorLine(window.view->welcomeView(), "welcomeError"), error);
    // The card's own texts stay as they are.
    QCOMPARE(window.view->welcomeView()->findChild<TextLabel *>(QStringLiteral("welcomeTitle"))->text(),
             QStringLiteral("大户持仓量监控"));

    // A scan that works takes the error away with the welcome card.
    testExchange().clearFaults();
    // The second press also comes from the welcome card, which stayed shown after the failure.
    pressWelcome(*window.view);
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->state(), State::results);
    QCOMPARE(window.model->errorMessage(), QString());
    // After a working scan, the empty state view exists but carries no error text.
    QCOMPARE(errorLine(window.view->emptyStateView(), "emptyStateError"), QString());
}

void HoldingsViewTest::failedRescanShowsTheFailureAndClaimsNoResult_data()
{
    QTest::addColumn<QString>("path");
    // Every connection dropped, or the path answered 500.
    QTest::addColumn<bool>("dropped");
    // The contract list fails; every position ratio fails; the exchange goes.
    QTest::newRow("contract list") << QString::fromStdString(kExchangeInfo) << false;
    QTest::newRow("every position ratio") << QString::fromStdString(kPositionRatio) << false;
    QTest::newRow("exchange gone") << QStringLiteral("*") << true;
}

void HoldingsViewTest::failedRescanShowsTheFailureAndClaimsNoResult()
{
    QFETCH(QString, path);
    QFETCH(bool, dropped);
    Window window;
    QVERIFY(showStoredRows(window));

    // A dropped connection has no status, so it starts from a default Fault; the other rows answer
    // 500.
    LocalExchange::Fault failure = dropped ? LocalExchange::Fault{} : fault(500);
    failure.drop = dropped;
    testExchange().setFault(path.toStdString(), failure);
    pressHeaderScan(*window.view);
    QVERIFY(waitForScanEnd(*window.model));
    // The rescan emptied the stored rows, so the failure leaves an empty list and the empty state
    // shows.
    QTRY_VERIFY(window.view->isShowingEmptyState());
    QCOMPARE(window.view->state(), State::results);
    const QString error = window.model->errorMessage();
    QVERIFY(error.startsWith(QStringLiteral("错误: ")));

    // The result area tells of the failure, not of a market without matches.
    EmptyStateView *empty = window.view->emptyStateView();
    QCOMPARE(empty->titleLabel()->text(), QStringLiteral("扫描失败"));
    QVERIFY(empty->descriptionLabel()->isHidden());
    QCOMPARE(errorLine(empty, "emptyStateError"), error);
    QCOMPARE(empty->emblem()->symbol(), SymbolName("exclamationmark.triangle"));
    QCOMPARE(empty->emblem()->symbolColor(), DesignSystem::Colors::warning());
    // Shown with its failure, the scan is not called done, and nothing is counted.
    HeaderStatsView *header = window.view->headerView();
    QCOMPARE(header->progressCard()->value(), QStringLiteral("扫描失败"));
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::error());
    // The dash and neutral colour mark the match count as unknown after a failure, unlike the "0"
    // of a scan that succeeded.
    QCOMPARE(header->matchesCard()->value(), QStringLiteral("—"));
    QCOMPARE(header->matchesCard()->color(), DesignSystem::Colors::neutral());

    // A later scan that finds nothing says only that.
    testExchange().clearFaults();
    // The next scan succeeds but matches nothing, as in scanWithNoMatchShowsTheEmptyState.
    failFor(kPositionRatio, expectedSymbols(), 500);
    // Waits until the button is enabled again, since a press on a disabled button starts nothing.
    QTRY_VERIFY(header->scanButton()->isEnabled());
    pressHeaderScan(*window.view);
    QVERIFY(waitForScanEnd(*window.model));
    // Polls until the error text is gone, because the empty state updates after scanEnded.
    QTRY_COMPARE(errorLine(empty, "emptyStateError"), QString());
    QVERIFY(window.view->isShowingEmptyState());
    QCOMPARE(empty->titleLabel()->text(), QStringLiteral("未发现交易机会"));
    QVERIFY(!empty->descriptionLabel()->isHidden());
    QCOMPARE(empty->emblem()->symbol(), SymbolName("magnifyingglass"));
    QCOMPARE(empty->emblem()->symbolColor(), DesignSystem::Colors::textTertiary());
    QCOMPARE(header->progressCard()->value(), QStringLiteral("已完成"));
    QCOMPARE(header->matchesCard()->value(), QStringLiteral("0"));
    QCOMPARE(header->matchesCard()->color(), DesignSystem::Colors::primary());
}

void HoldingsViewTest::tabSwitchAfterAFailedRescanShowsTheStoredResult()
{
    VantorelApp app(appOptions());
    ContentView *window = openWindow(app);
    QVERIFY(window);
    const vantorel::SnapshotTime storedAt = vantorel::systemNow();
    // Saved after the window opens but before the holdings tab is first selected, so the first
    // visit finds the snapshot.
    HoldingsCacheManager().saveCache(storedRows(storedAt));
    window->setSelectedTab(TabSelection::named("holdings"));
    auto *first = qobject_cast<HoldingsView *>(window->currentScreen());
    QVERIFY(first);
    QTRY_COMPARE(first->state(), State::results);
    // The data manager keeps this model; both visits to the tab are checked against it.
    FuturesDataModel *kept = app.dataManager().futuresDataModel();

    testExchange().setFault(kExchangeInfo, fault(500));
    pressHeaderScan(*first);
    QVERIFY(waitForScanEnd(*kept));
    QTRY_VERIFY(!kept->errorMessage().isEmpty());

    // Back on the tab, the stored result is applied and reads as after a restart: its rows,
    // its time, done, and no failure beside them.
    window->setSelectedTab(TabSelection::named("settings"));
    // The spy is made before the tab is selected again, so the snapshot check run on appearing
    // cannot be missed.
    QSignalSpy checked(kept, &FuturesDataModel::initialDataChecked);
    window->setSelectedTab(TabSelection::named("holdings"));
    auto *second = qobject_cast<HoldingsView *>(window->currentScreen());
    QVERIFY(second);
    QVERIFY(checked.wait(kScanTimeoutMs));
    QTRY_COMPARE(symbolsOf(second->resultList()->symbols()), (std::vector<std::string>{"STOREDUSDT", "KEPTUSDT"}));
    QCOMPARE(kept->errorMessage(), QString());
    QVERIFY(!second->isShowingEmptyState());
    HeaderStatsView *header = second->headerView();
    QCOMPARE(header->progressCard()->value(), QStringLiteral("已完成"));
    // The subtitle gives the stored snapshot's time of day, not the time of the failed rescan.
    QCOMPARE(header->progressCard()->subtitle(), QStringLiteral("上次扫描: ") + vantorel::localTimeOfDay(storedAt));
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::success());
    QCOMPARE(header->matchesCard()->value(), QStringLiteral("2"));
}

void HoldingsViewTest::snapshotIsShownOnAppearanceOnlyWhileFresh_data()
{
    // One second either side of 600 seconds of age.
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("shown");
    QTest::newRow("599 seconds old") << 599 << true;
    QTest::newRow("601 seconds old") << 601 << false;
}

void HoldingsViewTest::snapshotIsShownOnAppearanceOnlyWhileFresh()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, shown);
    const vantorel::SnapshotTime now = vantorel::systemNow();
    // The snapshot is stamped ageSeconds before `now`.
    HoldingsCacheManager().saveCache(storedRows(now - std::chrono::seconds(ageSeconds)));

    // The model's clock is fixed at `now`, so the snapshot's age is exactly ageSeconds however
    // long the test takes.
    Window window(makeModel([now] { return now; }));
    // The screen starts on the welcome card; the snapshot is checked only once it is shown.
    QCOMPARE(window.view->state(), State::welcome);
    QVERIFY(window.show());
    QTRY_COMPARE(window.view->state(), shown ? State::results : State::welcome);
    // In neither case does appearing start a fetch: a fresh snapshot is shown, and a stale one
    // leaves the welcome card.
    QVERIFY(testExchange().requests().empty());
    if (!shown)
        return;
    QTRY_COMPARE(symbolsOf(window.view->resultList()->symbols()), (std::vector<std::string>{"STOREDUSDT", "KEPTUSDT"}));
    QCOMPARE(window.view->headerView()->progressCard()->subtitle(),
             QStringLiteral("上次扫描: ") + vantorel::localTimeOfDay(now - std::chrono::seconds(ageSeconds)));
}

void HoldingsViewTest::snapshotIsNotAppliedOverARunningScan()
{
    // One model outlives both windows, like the model a tab keeps.
    auto model = makeModel();
    {
        // The first window is destroyed at the end of this block while its scan is held on the
        // contract list.
        Window first(model);
        QVERIFY(showStoredRows(first));
        testExchange().setFault(kExchangeInfo, held());
        pressHeaderScan(*first.view);
        QVERIFY(model->isScanRunning());
    }
    // Back to the tab while the scan runs: the stored result must not come back over it.
    Window second(model);
    QVERIFY(second.show());
    // Lets any queued update from the snapshot check land before the model and view are inspected.
    QCoreApplication::processEvents();
    QVERIFY(model->isLoading());
    // No rows means the stored snapshot was not applied over the running scan.
    QVERIFY(model->filteredSymbols().empty());
    QCOMPARE(second.view->state(), State::results);
    QVERIFY(second.view->resultList()->rowViews().empty());
    // The list is empty while loading, so by showsEmptyState only its header shows and not the
    // empty state.
    QVERIFY(!second.view->isShowingEmptyState());

    testExchange().clearFaults();
    QVERIFY(waitForScanEnd(*model));
    const std::vector<std::string> expected = expectedSymbols();
    QTRY_COMPARE(symbolsOf(second.view->resultList()->symbols()), expected);
    // The scan stored its own rows only.
    const std::optional<HoldingsCache> stored = HoldingsCacheManager().loadCache();
    QVERIFY(stored);
    QCOMPARE(symbolsOf(stored->filteredSymbols), expected);
}

void HoldingsViewTest::rescanEmptiesAndRefillsTheListKeepingRowsBySymbol()
{
    Window window;
    QVERIFY(showStoredRows(window));
    HoldingsResultList *list = window.view->resultList();
    // A QPointer becomes null if the header is destroyed, so the comparison below fails on a
    // rebuilt header.
    QPointer<HeaderStatsView> header = window.view->headerView();
    // Rows take their sorted places as they come.
    window.model->toggleLongShortRatioSort();
    // A slowed ticker stretches the scan, so the timer can sample the list many times while it
    // fills.
    testExchange().setFault(kTicker, slow());

    // Maps each symbol to the first row view seen for it. A later sample with a different view for
    // the same symbol counts as a lost row.
    std::map<std::string, QPointer<TradingListRowView>> firstSeen;
    int lostRows = 0;
    int emptyStateWhileScanning = 0;
    int outOfOrder = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const std::vector<TradingListRowView *> rows = list->rowViews();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const std::string &symbol = rows[index]->symbolData().symbol;
            // try_emplace inserts nothing when the symbol is already mapped. For example, if AUSDT
            // was first seen as view V1 and later as V2, isNew is false, V2 differs from V1, and
            // lostRows rises by one.
            const auto [seen, isNew] = firstSeen.try_emplace(symbol, rows[index]);
            if (!isNew && seen->second != rows[index])
                ++lostRows;
            // Row views must lie strictly lower by index; equal y values also count as out of
            // order.
            if (index > 0 && rows[index]->y() <= rows[index - 1]->y())
                ++outOfOrder;
        }
        // A scan still loading must never show the empty state, even while the list is empty.
        if (window.model->isLoading() && window.view->isShowingEmptyState())
            ++emptyStateWhileScanning;
    });
    pressHeaderScan(*window.view);
    // Sampling starts only once the stored rows are gone, so every view recorded belongs to the
    // rescan.
    QTRY_VERIFY(list->rowViews().empty());
    firstSeen.clear();
    // A 1 ms interval samples the list about as often as the event loop allows.
    watch.start(1);
    QVERIFY(waitForScanEnd(*window.model));
    // Lets the last rows land and gives the timer one more run before it is stopped.
    QCoreApplication::processEvents();
    watch.stop();

    const std::vector<std::string> expected = expectedSymbols();
    QTRY_COMPARE(list->rowViews().size(), expected.size());
    QCOMPARE(window.view->headerView(), header.data());
    QCOMPARE(window.view->resultList(), list);
    QCOMPARE(lostRows, 0);
    QCOMPARE(emptyStateWhileScanning, 0);
    QCOMPARE(outOfOrder, 0);
    // At least two symbols must have been sampled, so that neither loop above passes on an empty
    // list.
    QVERIFY(firstSeen.size() >= 2);
    for (const auto &[symbol, row] : firstSeen) {
        QVERIFY(row);
        // Each first-seen view must still be alive and still be the list's view for its symbol:
        // rows are kept, not rebuilt.
        QCOMPARE(list->rowView(symbol), row.data());
    }
    QCOMPARE(symbolsOf(list->symbols()), symbolsOf(window.model->filteredSymbols()));
}

void HoldingsViewTest::scanButtonIsOffFromThePressAndRefreshStartsNoSecondScan()
{
    Window window;
    QVERIFY(showStoredRows(window));
    TechButton *button = window.view->headerView()->scanButton();
    QCOMPARE(button->text(), QStringLiteral("扫描"));
    const SymbolName refresh = "arrow.clockwise";
    QVERIFY(button->symbol() == refresh);
    QVERIFY(button->isEnabled());

    testExchange().setFault(kExchangeInfo, held());
    pressHeaderScan(*window.view);
    // Off at once, before any redraw.
    QVERIFY(!button->isEnabled());
    QVERIFY(window.model->isScanRunning());
    // One contract list request, held, so the scan stays running for the checks below.
    QTRY_COMPARE(testExchange().requestCount(kExchangeInfo), 1);
    // The list (only its header now) is still shown: its refresh and a second press start
    // nothing.
    QTRY_VERIFY(window.view->resultList()->rowViews().empty());
    window.view->refreshAction()->trigger();
    pressHeaderScan(*window.view);
    HeaderStatsView *header = window.view->headerView();
    QTRY_COMPARE(header->progressCard()->value(),
                 QStringLiteral("0/%1").arg(window.model->totalCount()));
    QCOMPARE(header->progressCard()->subtitle(), QStringLiteral("正在扫描市场..."));
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::warning());
    QVERIFY(header->progressCard()->isAnimated());
    QCOMPARE(header->matchesCard()->value(), QStringLiteral("0"));

    testExchange().clearFaults();
    QVERIFY(waitForScanEnd(*window.model));
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 1);
    QTRY_VERIFY(button->isEnabled());
}

void HoldingsViewTest::refreshRescansAShownList()
{
    Window window;
    QVERIFY(showStoredRows(window));
    // The frame must be active for the F5 key click to reach the refresh shortcut.
    QVERIFY(window.activate());
    QTest::keyClick(&window.frame, Qt::Key_F5);
    QVERIFY(window.model->isScanRunning());
    QVERIFY(waitForScanEnd(*window.model));
    // Exactly one scan ran for the key press.
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 1);
    QTRY_VERIFY(!window.view->resultList()->rowViews().empty());
}

void HoldingsViewTest::tabShowsTheKeptModelAndAScanGoesOnWhileAway()
{
    VantorelApp app(appOptions());
    ContentView *window = openWindow(app);
    QVERIFY(window);
    window->setSelectedTab(TabSelection::named("holdings"));
    auto *first = qobject_cast<HoldingsView *>(window->currentScreen());
    QVERIFY(first);
    FuturesDataModel *kept = app.dataManager().futuresDataModel();
    // The screen shows the model the data manager keeps, not a model of its own.
    QCOMPARE(first->model(), kept);
    // Polls, because the welcome card appears only after the snapshot check on showing.
    QTRY_VERIFY(first->welcomeView());

    // A slowed ticker keeps the scan running while the tab is switched away and back.
    testExchange().setFault(kTicker, slow());
    pressWelcome(*first);
    QTRY_COMPARE(first->state(), State::scanning);
    window->setSelectedTab(TabSelection::named("settings"));
    // Leaving the tab does not stop the scan.
    QVERIFY(kept->isScanRunning());
    window->setSelectedTab(TabSelection::named("holdings"));
    auto *second = qobject_cast<HoldingsView *>(window->currentScreen());
    QVERIFY(second && second->model() == kept);
    // Either state is accepted, since the scan may still be running or may have ended when the tab
    // comes back.
    QVERIFY(second->state() == State::scanning || second->state() == State::results);

    QVERIFY(waitForScanEnd(*kept));
    QTRY_COMPARE(second->state(), State::results);
    QCOMPARE(symbolsOf(second->resultList()->symbols()), expectedSymbols());
    // One scan, never restarted by the tab.
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 1);
}

VANTOREL_TEST(HoldingsViewTest)

namespace {
// A namespace-scope TestSetup built during static initialisation with
// ScanScreenFixture::setUpProgram.
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace
