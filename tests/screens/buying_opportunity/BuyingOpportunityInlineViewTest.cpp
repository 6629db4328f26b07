/*
 * Drives the buying-opportunity screen end to end against a local exchange. Each test builds the
 * screen, either alone in a ScreenWindow or inside the full app, sets faults on the exchange's
 * contract-list, ticker or candle paths, and presses the scan buttons. It then checks which area
 * the view shows and the texts of its welcome, loading, message, failure and status-bar parts.
 * Held or slowed replies let a test freeze a scan at a chosen contract and inspect its progress
 * before clearing the faults so the scan can finish. Every model a test creates is recorded as a
 * weak reference, and cleanup waits for all of them to be released and for no ModelTask to remain
 * active, so one test's scan never runs into the next.
 */
#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/VantorelApp.h"
#include "kit/CircleEmblem.h"
#include "kit/DesignSystem.h"
#include "kit/EmptyStateCard.h"
#include "kit/GradientScanButton.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/RadarScanningView.h"
#include "kit/TextLabel.h"
#include "runtime/ModelTask.h"
#include "screens/buying_opportunity/BuyingOpportunityHeaderView.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineView.h"
#include "screens/buying_opportunity/BuyingOpportunityLoadingView.h"
#include "screens/buying_opportunity/BuyingOpportunityMessageView.h"
#include "screens/buying_opportunity/BuyingOpportunityStatusBar.h"
#include "screens/buying_opportunity/BuyingOpportunityWelcomeView.h"
#include "screens/buying_opportunity/OpportunitiesListView.h"
#include "screens/buying_opportunity/OpportunityCardInline.h"
#include "support/LocalExchange.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/ScreenWindow.h"
#include "support/TestExchange.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace DesignSystem;
using Area = BuyingOpportunityInlineView::Area;
using Model = BuyingOpportunityInlineDataModel;
using vantorel::test::kScanTimeoutMs;
using vantorel::test::waitForScanEnd;

// Lets Area travel through QVariant, which the data-driven columns, QFETCH and the areaChanged spy
// in areas() all rely on.
Q_DECLARE_METATYPE(BuyingOpportunityInlineView::Area)

namespace {

// Request paths on the local exchange; faults are set per path, so a test can break or hold the
// contract list, the per-contract ticker or the candles independently.
const std::string kExchangeInfo = "/fapi/v1/exchangeInfo";
const std::string kTicker = "/fapi/v1/ticker/24hr";
const std::string kKlines = "/fapi/v1/klines";

// Models of the screens a test made; a scan may keep one a moment after its screen.
std::vector<std::weak_ptr<Model>> &screenModels()
{
    // Function-local static, so the registry exists before first use and outlives every test; the
    // weak references never keep a model alive themselves.
    static std::vector<std::weak_ptr<Model>> models;
    return models;
}

// Builds a model on the test client and records it, so cleanup can wait for its release even if a
// scan briefly holds the last reference.
std::shared_ptr<Model> testModel()
{
    Model::Options options;
    options.client = testClient();
    std::shared_ptr<Model> model = vantorel::makeModel<Model>(std::move(options));
    screenModels().push_back(model);
    return model;
}

// The screen, with a model of its own, inside a window of its own.
struct Window : ScreenWindow<BuyingOpportunityInlineView>
{
    // Each Window gets a fresh, registered model, so windows never share scan state.
    Window() : ScreenWindow(new BuyingOpportunityInlineView(testModel())) {}

    // Reads the model back through the view rather than keeping its own pointer, so it always
    // names the model the view actually uses.
    Model &model() const { return *view->dataModel(); }
    BuyingOpportunityStatusBar *statusBar() const { return view->headerView()->statusBar(); }
    GradientScanButton *headerButton() const { return view->headerView()->scanButton(); }
};

// Aims at the centre of buttonRect() rather than the widget's centre, so the click lands on the
// area the button reports as its button.
void press(GradientScanButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->buttonRect().center().toPoint());
}

// Recursive search by object name; yields null when no such label exists.
TextLabel *label(const QWidget *parent, const char *name)
{
    return parent->findChild<TextLabel *>(QString::fromLatin1(name));
}

// Returns a "<missing name>" text instead of dereferencing null, so a failed comparison names the
// absent label rather than crashing.
QString textOf(const QWidget *parent, const char *name)
{
    const TextLabel *found = label(parent, name);
    return found ? found->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

bool partShown(const QWidget *statusBar, const char *name)
{
    // isVisible() is false while any ancestor is hidden, so a part counts as shown only when it is
    // actually on screen; a missing part also counts as not shown.
    const QWidget *part = statusBar->findChild<QWidget *>(QString::fromLatin1(name));
    return part && part->isVisible();
}

// The contracts the scan walks, in its order.
std::vector<std::string> scanList()
{
    std::vector<std::string> symbols;
    // Keeps the exchange's own contract order, filtered to trading perpetuals whose symbol lacks
    // "USDC"; the progress positions computed from this list assume the scan walks the same
    // contracts in the same order.
    for (const SyntheticContract &contract : testExchange().market().contracts()) {
        if (contract.isTradingPerpetual() && contract.symbol.find("USDC") == std::string::npos)
            symbols.push_back(contract.symbol);
    }
    return symbols;
}

std::vector<std::string> symbolsOf(const std::vector<BuyingOpportunityItemInline> &records)
{
    std::vector<std::string> symbols;
    for (const BuyingOpportunityItemInline &record : records)
        symbols.push_back(record.symbol);
    // Preserves the records' order, so comparing against the expected list also checks the order
    // of the results.
    return symbols;
}

std::vector<Area> areas(const QSignalSpy &spy)
{
    std::vector<Area> list;
    for (const QList<QVariant> &arguments : spy)
        list.push_back(arguments.at(0).value<Area>());
    return list;
}

LocalExchange::Fault held(const std::string &symbol = {})
{
    LocalExchange::Fault fault;
    // A silent fault; the tests treat it as leaving the request unanswered until the faults are
    // cleared.
    fault.silent = true;
    fault.symbol = symbol;
    return fault;
}

LocalExchange::Fault broken(int status, LocalExchange::Fault::Body body)
{
    LocalExchange::Fault fault;
    // Tests pass status 0 together with a body kind or a drop flag when the failure lies in the
    // reply rather than in an HTTP status.
    fault.status = status;
    fault.body = body;
    return fault;
}

// Starts a scan from the welcome button on a shown screen whose contract list is held back,
// so the scan stays at its very start; true once the loading view shows.
bool startHeldScan(Window &window)
{
    // Set before the press, so the scan's first request is already held and the scan never gets
    // past its start.
    testExchange().setFault(kExchangeInfo, held());
    press(window.view->welcomeView()->scanButton());
    // Returns false if the loading area does not appear within qWaitFor's default timeout.
    return QTest::qWaitFor([&] { return window.view->area() == Area::loading; });
}

// Runs one scan from the header button to its end on a shown screen.
bool completeScan(Window &window)
{
    press(window.headerButton());
    // Expects the press to start the scan at once; if it did not, the short-circuit skips the wait
    // and the helper reports failure.
    return window.model().isScanRunning() && waitForScanEnd(window.model());
}

} // namespace

// The whole screen against the local exchange. Main thread.
class BuyingOpportunityInlineViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Both the faults and the request log start empty, so a test's requests().empty() check
        // sees only its own traffic.
        testExchange().clearFaults();
        testExchange().clearRequests();
    }

    void cleanup()
    {
        // Answers held requests, so no scan of this test runs on into the next one.
        testExchange().clearFaults();
        const auto released = [] {
            return std::all_of(screenModels().begin(), screenModels().end(),
                               [](const std::weak_ptr<Model> &model) { return model.expired(); });
        };
        // Fails the test if any recorded model is still alive after the scan timeout.
        QTRY_VERIFY_WITH_TIMEOUT(released(), kScanTimeoutMs);
        // Even after every model has gone, a background task may still be winding down; this waits
        // for the count to reach zero.
        QTRY_COMPARE_WITH_TIMEOUT(vantorel::ModelTask::activeCount(), 0, kScanTimeoutMs);
        // Dropped only after the waits, so the next test starts with an empty registry.
        screenModels().clear();
    }

    // Eight rows over the four flags. Loading wins over everything: rows 2 to 4 show loading even
    // with a match or an earlier list. An error with no initial data goes back to welcome, while
    // the same error after a completed scan shows failure.
    void areaFollowsTheModelState_data()
    {
        QTest::addColumn<bool>("isLoading");
        QTest::addColumn<bool>("hasInitialData");
        QTest::addColumn<bool>("hasOpportunities");
        QTest::addColumn<bool>("hasErrorMessage");
        QTest::addColumn<Area>("area");

        QTest::newRow("before any scan") << false << false << false << false << Area::welcome;
        QTest::newRow("first scan running") << true << false << false << false << Area::loading;
        QTest::newRow("first scan with a match") << true << false << true << false << Area::loading;
        QTest::newRow("rescan of a shown list") << true << true << false << false << Area::loading;
        QTest::newRow("completed with matches") << false << true << true << false << Area::results;
        QTest::newRow("completed without a match") << false << true << false << false << Area::noResult;
        QTest::newRow("failed after a completed scan") << false << true << false << true << Area::failure;
        QTest::newRow("failed first scan") << false << false << false << true << Area::welcome;
    }

    void areaFollowsTheModelState()
    {
        QFETCH(bool, isLoading);
        QFETCH(bool, hasInitialData);
        QFETCH(bool, hasOpportunities);
        QFETCH(bool, hasErrorMessage);
        QFETCH(Area, area);
        // areaFor is called as a static function of the flags alone, with no screen built.
        QCOMPARE(BuyingOpportunityInlineView::areaFor(isLoading, hasInitialData, hasOpportunities, hasErrorMessage),
                 area);
    }

    void newScreenShowsWelcomeAboveAnEmptyStatusBar()
    {
        Window window;
        QVERIFY(window.show());
        QCOMPARE(window.view->area(), Area::welcome);
        BuyingOpportunityWelcomeView *welcome = window.view->welcomeView();
        QVERIFY(welcome && welcome->isVisible());
        // Exactly three feature items, and a card no wider than 600.
        QCOMPARE(welcome->findChildren<QWidget *>(QStringLiteral("featureItem")).size(), 3);
        QVERIFY(welcome->findChild<QWidget *>(QStringLiteral("welcomeCard"))->width() <= 600);
        QVERIFY(!label(welcome, "welcomeError")->isVisible());
        QVERIFY(window.headerButton()->isEnabled());

        // No time, no count, no progress: a row of no height.
        for (const char *part : {"scanningStatus", "lastUpdateStatus", "foundStatus"})
            QVERIFY2(!partShown(window.statusBar(), part), part);
        // With no part shown, the status bar should take no height at all.
        QCOMPARE(window.statusBar()->height(), 0);
        // Only showing the screen must not reach the exchange.
        QVERIFY(testExchange().requests().empty());
    }

    void welcomeStartButtonIsReachableInTheSmallestWindow()
    {
        // The content area of a window at its minimum of 1000 x 800.
        Window window;
        window.frame.resize(720, 680);
        QVERIFY(window.show());
        auto *scroll = window.view->findChild<QScrollArea *>(QStringLiteral("welcomeScroll"));
        QVERIFY(scroll);
        QAbstractButton *start = window.view->welcomeView()->scanButton();
        // The start button is scrolled into view first; a visible region whose bounding rect
        // equals the whole rect means nothing clips it.
        scroll->ensureWidgetVisible(start);
        QTRY_COMPARE(start->visibleRegion().boundingRect(), start->rect());
    }

    void welcomeStartButtonStaysWholeInTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("longText");
        QTest::addColumn<bool>("wholeCard"); // the window has the room to show the card unscrolled

        // Two window sizes by three cases give six rows; only the default size is expected to show
        // the card without scrolling.
        const std::pair<const char *, QSize> sizes[] = {{"default window", VantorelApp::kDefaultSize},
                                                        {"smallest window", VantorelApp::kMinimumSize}};
        for (const auto &[name, size] : sizes) {
            const bool defaultSize = size == VantorelApp::kDefaultSize;
            QTest::addRow("%s, fresh", name) << size << false << false << defaultSize;
            QTest::addRow("%s, short failure", name) << size << true << false << defaultSize;
            QTest::addRow("%s, long failure", name) << size << true << true << defaultSize;
        }
    }

    void welcomeStartButtonStaysWholeInTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, fail);
        QFETCH(bool, longText);
        QFETCH(bool, wholeCard);
        // Uses the full app and tab switching rather than a Window, so the real window sizes and
        // the screen's place in the content view are exercised.
        DataManager::Options options;
        options.client = testClient();
        VantorelApp app(std::move(options));
        ContentView *window = app.openWindow();
        window->resize(size);
        window->setSelectedTab(TabSelection::named("buyingOpportunity"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Retried because the window may reach the requested size only after it is exposed.
        QTRY_COMPARE(window->size(), size);
        auto *screen = qobject_cast<BuyingOpportunityInlineView *>(window->currentScreen());
        QVERIFY(screen);
        // The app built this screen's model, so it is recorded here for cleanup to wait on.
        screenModels().push_back(screen->dataModel());
        QTRY_VERIFY(screen->welcomeView() && screen->welcomeView()->isVisible());

        if (fail) {
            // A dropped connection says little; a reply that does not decode, the most the
            // client says of a contract list.
            LocalExchange::Fault fault = broken(0, longText ? LocalExchange::Fault::Body::Malformed
                                                            : LocalExchange::Fault::Body::Normal);
            fault.drop = !longText;
            testExchange().setFault(kExchangeInfo, fault);
            press(screen->welcomeView()->scanButton());
            QVERIFY(waitForScanEnd(*screen->dataModel()));
            QTRY_COMPARE(screen->area(), Area::welcome);
            TextLabel *error = label(screen->welcomeView(), "welcomeError");
            QTRY_VERIFY(error->isVisible());
            // The progress row of the status bar has gone again.
            QTRY_COMPARE(screen->headerView()->statusBar()->height(), 0);
            if (longText) {
                // Wider than the card, as a failure with a long reason would be.
                const QString message = screen->dataModel()->errorMessage();
                // Doubling the model's message forces a text too wide for the card; the label is
                // expected to end in an ellipsis (U+2026).
                screen->welcomeView()->setErrorMessage(message + QLatin1Char(' ') + message);
                QTRY_VERIFY(error->text().endsWith(QChar(0x2026)));
            }
        }

        // The whole button lies in the window, and nothing clips it.
        GradientScanButton *start = screen->welcomeView()->scanButton();
        QTRY_COMPARE(start->visibleRegion().boundingRect(), start->rect());
        // The button's place in window coordinates, recorded before any scrolling so the final
        // comparison can check that it has not moved.
        const QRect inWindow(start->mapTo(window, QPoint()), start->size());
        QVERIFY2(window->rect().contains(inWindow),
                 qPrintable(QStringLiteral("button from y %1 to %2").arg(inWindow.top()).arg(inWindow.bottom())));

        // The card above the button shows whole where it fits; its last row can always be
        // scrolled into view, and scrolling leaves the button where it is.
        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("welcomeScroll"));
        QVERIFY(scroll);
        if (wholeCard)
            QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        const QList<QWidget *> features = scroll->findChildren<QWidget *>(QStringLiteral("featureItem"));
        QCOMPARE(features.size(), 3);
        // Zero margins ask only that the last feature item itself be brought into view.
        scroll->ensureWidgetVisible(features.last(), 0, 0);
        QTRY_COMPARE(features.last()->visibleRegion().boundingRect(), features.last()->rect());
        // Compared with the position taken before scrolling: the button must stay put while the
        // card scrolls.
        QCOMPARE(QRect(start->mapTo(window, QPoint()), start->size()), inWindow);
    }

    void progressStartsAtZeroOfZero()
    {
        Window window;
        QVERIFY(window.show());
        QVERIFY(startHeldScan(window));

        BuyingOpportunityLoadingView *loading = window.view->loadingView();
        // With the contract list held, nothing is counted yet: both counts read zero, and the
        // current-scan line stays hidden.
        QCOMPARE(textOf(loading, "loadingTitle"), QStringLiteral("正在扫描买入时机..."));
        QCOMPARE(textOf(loading, "scannedCount"), QStringLiteral("0"));
        QCOMPARE(textOf(loading, "totalCount"), QStringLiteral("0"));
        QVERIFY(!label(loading, "currentScan")->isVisible());
        QVERIFY(partShown(window.statusBar(), "scanningStatus"));
        QVERIFY(window.statusBar()->findChild<LoadingIndicatorView *>()->isAnimating());
        QCOMPARE(textOf(window.statusBar(), "currentScannedSymbol"), QStringLiteral("扫描中："));
        QCOMPARE(textOf(window.statusBar(), "scanProgress"), QStringLiteral("(0/0)"));
        QVERIFY(!partShown(window.statusBar(), "foundStatus"));
        // The header button stays disabled for as long as the scan runs.
        QVERIFY(!window.headerButton()->isEnabled());

        // Releasing the held request and waiting for the end leaves no scan running for cleanup.
        testExchange().clearFaults();
        QVERIFY(waitForScanEnd(window.model()));
    }

    void radarKeepsItsSizeOverItsFrame()
    {
        Window window;
        QVERIFY(window.show());
        QVERIFY(startHeldScan(window));
        BuyingOpportunityLoadingView *loading = window.view->loadingView();
        // The radar may show only after the loading view has laid out, hence the retry.
        QTRY_VERIFY(loading->radar()->isVisible());

        const QRect frame = loading->radarFrame()->geometry();
        const QRect radar = loading->radar()->geometry();
        QCOMPARE(frame.size(), QSize(200, 200));
        QCOMPARE(radar.size(), QSize(400, 400));
        // The radar is twice the frame's size and centred on it: a frame at (x, y, 200, 200) gives
        // a radar at (x-100, y-100, 400, 400).
        QCOMPARE(radar, frame.adjusted(-100, -100, 100, 100));
        QVERIFY(loading->radar()->isAnimating());
        // Unclipped by the frame, behind the texts that lie over its lower part.
        QCOMPARE(loading->radar()->parentWidget(), loading);
        // As the first direct child, the radar lies beneath its later siblings, which is what
        // keeps the title readable over it.
        QCOMPARE(loading->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).first(), loading->radar());
        QVERIFY(radar.intersects(label(loading, "loadingTitle")->geometry()));

        testExchange().clearFaults();
        QVERIFY(waitForScanEnd(window.model()));
    }

    void scanShowsProgressAndTheCountThenTheCards()
    {
        // Holds the scan at the contract after its first match.
        const std::vector<std::string> order = scanList();
        const std::vector<std::string> expected = testExchange().expectedBuyingOpportunitySymbols();
        QVERIFY(expected.size() >= 3);
        // The first contract in scan order that is also an expected match.
        const auto firstMatch = std::find_first_of(order.begin(), order.end(), expected.begin(), expected.end());
        // A contract must follow the first match, since the test holds the scan there.
        QVERIFY(firstMatch != order.end() && firstMatch + 1 != order.end());
        const std::string next = *(firstMatch + 1);
        // One-based counting that includes the held contract: a first match at index 4 gives
        // position 6, the count shown while the ticker for the next contract is held.
        const int position = int(firstMatch - order.begin()) + 2;
        // Only that one symbol's ticker is held, so every contract before it is scanned normally.
        testExchange().setFault(kTicker, held(next));

        Window window;
        QVERIFY(window.show());
        QSignalSpy areaChanges(window.view.data(), &BuyingOpportunityInlineView::areaChanged);
        press(window.view->welcomeView()->scanButton());
        const QString current = QString::fromStdString(next);
        // Waits up to the scan timeout for the status bar to name the held contract, which shows
        // that the scan has reached it.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(window.statusBar(), "currentScannedSymbol"), QStringLiteral("扫描中：") + current,
                                  kScanTimeoutMs);

        // The first match counts while the loading view stays.
        QCOMPARE(window.view->area(), Area::loading);
        QVERIFY(partShown(window.statusBar(), "foundStatus"));
        QCOMPARE(textOf(window.statusBar(), "opportunityCount"), QStringLiteral("1"));
        // A non-zero count is drawn in the success colour.
        QCOMPARE(label(window.statusBar(), "opportunityCount")->color(), Colors::success());
        QCOMPARE(textOf(window.statusBar(), "scanProgress"),
                 QStringLiteral("(%1/%2)").arg(position).arg(int(order.size())));
        BuyingOpportunityLoadingView *loading = window.view->loadingView();
        QCOMPARE(textOf(loading, "currentScan"), QStringLiteral("当前扫描：") + current);
        QCOMPARE(textOf(loading, "scannedCount"), QString::number(position));
        QCOMPARE(textOf(loading, "totalCount"), QString::number(int(order.size())));

        testExchange().clearFaults();
        QVERIFY(waitForScanEnd(window.model()));
        QTRY_COMPARE(window.view->area(), Area::results);
        // Exactly two changes over the whole scan: the matches found mid-scan must not switch the
        // area before the end.
        QCOMPARE(areas(areaChanges), (std::vector<Area>{Area::loading, Area::results}));
        OpportunitiesListView *list = window.view->opportunitiesListView();
        // The list holds the expected symbols in the expected order, and its first card is the
        // first of them.
        QCOMPARE(symbolsOf(list->opportunities()), expected);
        const std::vector<OpportunityCardInline *> cards = list->cards();
        QVERIFY(!cards.empty());
        QCOMPARE(cards.front()->opportunity().symbol, expected.front());

        // After the scan: the completion time and the count, and the button is back.
        QVERIFY(!partShown(window.statusBar(), "scanningStatus"));
        QVERIFY(partShown(window.statusBar(), "lastUpdateStatus"));
        QVERIFY(!window.model().lastUpdate().isEmpty());
        // The status bar shows the model's own completion time after its fixed prefix.
        QCOMPARE(textOf(window.statusBar(), "lastUpdate"), QStringLiteral("最后更新：") + window.model().lastUpdate());
        QCOMPARE(textOf(window.statusBar(), "opportunityCount"), QString::number(int(expected.size())));
        QVERIFY(window.headerButton()->isEnabled());
    }

    void rescanHidesTheListAtOnce()
    {
        Window window;
        QVERIFY(window.show());
        QVERIFY(completeScan(window));
        QTRY_COMPARE(window.view->area(), Area::results);

        // Holding the contract list keeps the rescan at its start, so the in-between state can be
        // inspected.
        testExchange().setFault(kExchangeInfo, held());
        press(window.headerButton());
        QTRY_COMPARE(window.view->area(), Area::loading);
        // While loading, the view offers no list view, so the old cards are gone at once.
        QVERIFY(!window.view->opportunitiesListView());
        QVERIFY(!window.headerButton()->isEnabled());
        // The list was emptied when the rescan began: no count, the progress instead of the time.
        QVERIFY(!partShown(window.statusBar(), "foundStatus"));
        QVERIFY(partShown(window.statusBar(), "scanningStatus"));
        QVERIFY(!partShown(window.statusBar(), "lastUpdateStatus"));
        // The disabled button takes no press.
        QSignalSpy clicked(window.headerButton(), &QAbstractButton::clicked);
        press(window.headerButton());
        QCOMPARE(clicked.count(), 0);

        testExchange().clearFaults();
        QVERIFY(waitForScanEnd(window.model()));
        QTRY_COMPARE(window.view->area(), Area::results);
        // The header button is enabled again once the rescan has ended.
        QVERIFY(window.headerButton()->isEnabled());
    }

    void completedScanWithoutMatchShowsTheNoResultMessage()
    {
        Window window;
        QVERIFY(window.show());
        // No candle for the would-be matches: they fail the indicator test, and the others
        // answer, so the scan completes without a match.
        for (const std::string &symbol : testExchange().expectedBuyingOpportunitySymbols()) {
            // An empty candle array for each would-be match; the test's own comment says such
            // contracts fail the indicator test instead of failing the scan.
            LocalExchange::Fault noCandles = broken(0, LocalExchange::Fault::Body::EmptyArray);
            noCandles.symbol = symbol;
            testExchange().setFault(kKlines, noCandles);
        }
        QVERIFY(completeScan(window));
        // No error message, which is what sends the view to noResult rather than to failure.
        QCOMPARE(window.model().errorMessage(), QString());
        QTRY_COMPARE(window.view->area(), Area::noResult);
        BuyingOpportunityMessageView *message = window.view->messageView();
        QCOMPARE(message->objectName(), QStringLiteral("emptyStateView"));
        QCOMPARE(textOf(message, "messageTitle"), QStringLiteral("暂无买入时机"));
        QCOMPARE(textOf(message, "messageText"), QStringLiteral("当前市场没有符合条件的合约\n(StochRSI < 5 且 MACD > 0)"));
        // The no-result message offers no button.
        QVERIFY(!message->findChild<QAbstractButton *>());
        // Only the time in the status bar.
        QVERIFY(partShown(window.statusBar(), "lastUpdateStatus"));
        QVERIFY(!partShown(window.statusBar(), "foundStatus"));
    }

    void failureAfterACompletedScanShowsTheMessage()
    {
        Window window;
        QVERIFY(window.show());
        QVERIFY(completeScan(window));
        QTRY_COMPARE(window.view->area(), Area::results);
        // Kept so the test can show that a later failed scan leaves this time in the status bar.
        const QString completedAt = window.model().lastUpdate();

        // Status 500 with an exchange-error body on the contract list makes the whole rescan fail.
        testExchange().setFault(kExchangeInfo, broken(500, LocalExchange::Fault::Body::ExchangeError));
        // completeScan only reports that the scan started and ended; the failure shows in the area
        // and the message.
        QVERIFY(completeScan(window));
        QTRY_COMPARE(window.view->area(), Area::failure);
        // The scan screens' one failed state: the warning triangle, "扫描失败" and the failure
        // in the error colour, in place of the nothing-found texts.
        EmptyStateCard *message = window.view->failureView();
        // The failure view replaces the message view: the view offers only one of the two at a
        // time.
        QVERIFY(message && !window.view->messageView());
        QCOMPARE(message->objectName(), QStringLiteral("errorView"));
        QCOMPARE(message->titleLabel()->text(), QStringLiteral("扫描失败"));
        QVERIFY(message->descriptionLabel()->isHidden());
        // The model prefixes its failure text; the error label shows that full text unchanged.
        QVERIFY(window.model().errorMessage().startsWith(QStringLiteral("扫描失败: ")));
        QVERIFY(message->errorLabel()->isVisible());
        QCOMPARE(message->errorLabel()->text(), window.model().errorMessage());
        QCOMPARE(message->errorLabel()->color(), Colors::error());
        QCOMPARE(message->emblem()->symbol(), SymbolName("exclamationmark.triangle"));
        QCOMPARE(message->emblem()->symbolColor(), Colors::warning());
        // The earlier scan's time stays; the emptied list shows no count.
        QCOMPARE(textOf(window.statusBar(), "lastUpdate"), QStringLiteral("最后更新：") + completedAt);
        QVERIFY(!partShown(window.statusBar(), "foundStatus"));

        // "重新扫描" scans again.
        testExchange().clearFaults();
        auto *rescan = message->findChild<QAbstractButton *>(QStringLiteral("rescanButton"));
        QVERIFY(rescan);
        QCOMPARE(rescan->text(), QStringLiteral("重新扫描"));
        // Clicked directly, since this is a plain QAbstractButton rather than a
        // GradientScanButton.
        rescan->click();
        QVERIFY(window.model().isScanRunning());
        QVERIFY(waitForScanEnd(window.model()));
        QTRY_COMPARE(window.view->area(), Area::results);
    }

    void failedFirstScanShowsItsTextOnTheWelcomeView_data()
    {
        QTest::addColumn<int>("status");
        // The body kind is carried as an int and turned back into a Body in the test.
        QTest::addColumn<int>("body");
        QTest::addColumn<bool>("drop");

        using Body = LocalExchange::Fault::Body;
        // Three ways a contract list can fail: an HTTP error, an undecodable reply, and a dropped
        // connection.
        QTest::newRow("exchange error") << 500 << int(Body::ExchangeError) << false;
        QTest::newRow("malformed reply") << 0 << int(Body::Malformed) << false;
        QTest::newRow("dropped connection") << 0 << int(Body::Normal) << true;
    }

    void failedFirstScanShowsItsTextOnTheWelcomeView()
    {
        QFETCH(int, status);
        QFETCH(int, body);
        QFETCH(bool, drop);
        Window window;
        QVERIFY(window.show());
        QSignalSpy areaChanges(window.view.data(), &BuyingOpportunityInlineView::areaChanged);
        LocalExchange::Fault fault = broken(status, LocalExchange::Fault::Body(body));
        fault.drop = drop;
        testExchange().setFault(kExchangeInfo, fault);

        press(window.view->welcomeView()->scanButton());
        QVERIFY(waitForScanEnd(window.model()));
        QTRY_COMPARE(window.view->area(), Area::welcome);
        // A failed first scan goes from loading straight back to welcome, never through failure.
        QCOMPARE(areas(areaChanges), (std::vector<Area>{Area::loading, Area::welcome}));
        QVERIFY(!window.model().hasInitialData());
        const QString message = window.model().errorMessage();
        QVERIFY(message.startsWith(QStringLiteral("扫描失败: ")));
        // The message carries a reason after the prefix, not the prefix alone.
        QVERIFY(message.size() > QStringLiteral("扫描失败: ").size());

        // One line in the error colour above the start button; the whole text in its tooltip.
        BuyingOpportunityWelcomeView *welcome = window.view->welcomeView();
        TextLabel *error = label(welcome, "welcomeError");
        QVERIFY(error->isVisible());
        QCOMPARE(error->color(), Colors::error());
        QCOMPARE(error->toolTip(), message);
        QVERIFY(!error->text().isEmpty());
        // The label shows either the start of the message or an elided text ending in an ellipsis.
        QVERIFY(message.startsWith(error->text()) || error->text().endsWith(QChar(0x2026)));
        // Less than two font heights tall, so the error stays on a single line.
        QVERIFY(error->height() < 2 * error->fontMetrics().height());
        const QRect button(welcome->scanButton()->mapTo(welcome, QPoint()), welcome->scanButton()->size());
        // The error's bottom edge lies at or above the start button's top edge.
        QVERIFY(error->mapTo(welcome, QPoint()).y() + error->height() <= button.top());
        // After a failed first scan the status bar shows neither progress nor a time.
        QVERIFY(!partShown(window.statusBar(), "scanningStatus"));
        QVERIFY(!partShown(window.statusBar(), "lastUpdateStatus"));

        // The button tries again; the next failure-free scan shows its cards.
        testExchange().clearFaults();
        press(welcome->scanButton());
        QVERIFY(waitForScanEnd(window.model()));
        QTRY_COMPARE(window.view->area(), Area::results);
    }

    void leavingTheTabDuringAScanShowsANewWelcomeView()
    {
        DataManager::Options options;
        options.client = testClient();
        VantorelApp app(std::move(options));
        ContentView *window = app.openWindow();
        window->setSelectedTab(TabSelection::named("buyingOpportunity"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *first = qobject_cast<BuyingOpportunityInlineView *>(window->currentScreen());
        QVERIFY(first);
        std::weak_ptr<Model> firstModel = first->dataModel();
        screenModels().push_back(firstModel);
        QTRY_VERIFY(first->welcomeView());

        LocalExchange::Fault slow;
        // A short delay on each ticker reply keeps the scan running long enough to switch tabs in
        // the middle of it.
        slow.delayMs = 20;
        testExchange().setFault(kTicker, slow);
        press(first->welcomeView()->scanButton());
        // At least two contracts scanned proves that the scan is under way and not held at its
        // start.
        QTRY_VERIFY_WITH_TIMEOUT(first->dataModel()->scannedCount() >= 2, kScanTimeoutMs);
        QCOMPARE(first->area(), Area::loading);

        window->setSelectedTab(TabSelection::named("settings"));
        // The released model's scan stops at the next contract and lets the model go.
        QTRY_VERIFY_WITH_TIMEOUT(firstModel.expired(), kScanTimeoutMs);
        // The released model's scan must also leave no active task behind.
        QTRY_COMPARE_WITH_TIMEOUT(vantorel::ModelTask::activeCount(), 0, kScanTimeoutMs);
        // Cleared so that the final check sees only the traffic of the screen shown after
        // returning to the tab.
        testExchange().clearRequests();

        window->setSelectedTab(TabSelection::named("buyingOpportunity"));
        auto *second = qobject_cast<BuyingOpportunityInlineView *>(window->currentScreen());
        QVERIFY(second);
        screenModels().push_back(second->dataModel());
        // The screen shown after returning must start at welcome, with an idle, empty model and no
        // error or status-bar parts carried over.
        QCOMPARE(second->area(), Area::welcome);
        QTRY_VERIFY(second->welcomeView()->isVisible());
        QVERIFY(!label(second->welcomeView(), "welcomeError")->isVisible());
        BuyingOpportunityStatusBar *statusBar = second->headerView()->statusBar();
        for (const char *part : {"scanningStatus", "lastUpdateStatus", "foundStatus"})
            QVERIFY2(!partShown(statusBar, part), part);
        QVERIFY(!second->dataModel()->isLoading());
        QVERIFY(second->dataModel()->opportunities().empty());
        // Building and showing the returned screen sends no request of its own.
        QVERIFY(testExchange().requests().empty());
    }
};

namespace {
// A static setup object whose lambda gives the local exchange 120 contracts for every test in this
// file.
const vantorel::test::TestSetup exchangeOptions([] {
    LocalExchange::Options options;
    options.contracts = 120;
    vantorel::test::setTestExchangeOptions(options);
});
} // namespace

VANTOREL_TEST(BuyingOpportunityInlineViewTest)

#include "BuyingOpportunityInlineViewTest.moc"
