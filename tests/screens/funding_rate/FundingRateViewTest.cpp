/*
 * Tests the funding-rate screen from its welcome card up to its first result, against the local
 * test exchange and through the shared Window fixture. resultsFor is checked as a pure mapping
 * from the model's loading flag and the emptiness of its list. The other cases click the welcome
 * or header scan button and hold or fail exchange paths to catch in-between states. They then wait
 * for the model's scan to end and check the view's state, results area, header cards and refresh
 * action. The last case goes through the app's tabs to show that a new screen reuses the data
 * manager's model.
 */
#include "../ScanScreenFixture.h"
#include "FundingRateViewTests.h"
#include "FundingRateWindow.h"

#include "app/ContentView.h"
#include "kit/CircleEmblem.h"
#include "kit/DesignSystem.h"
#include "kit/GradientScanButton.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/ScanRadarDial.h"
#include "kit/StatCardView.h"
#include "kit/TechButton.h"
#include "kit/TextLabel.h"
#include "runtime/ModelTask.h"
#include "screens/funding_rate/FundingRateView.h"
#include "support/FundingRateFixture.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QAction>
#include <QEnterEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

using namespace FundingRateFixture;
using namespace ScanScreenFixture;
using State = FundingRateView::State;
using Results = FundingRateView::Results;


void FundingRateViewTest::init()
{
    startWindowTest();
}

void FundingRateViewTest::cleanup()
{
    endWindowTest();
}

void FundingRateViewTest::resultsAreaFollowsTheModel_data()
{
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<bool>("listIsEmpty");
    QTest::addColumn<Results>("results");
    // While loading, the area is refreshing whether rows exist yet or not. Once loading ends, an
    // empty list gives the empty state and any row gives the table.
    QTest::newRow("rescan, emptied: the column header dimmed") << true << true << Results::refreshing;
    QTest::newRow("rescan, refilling") << true << false << Results::refreshing;
    QTest::newRow("result without match") << false << true << Results::empty;
    QTest::newRow("result with matches") << false << false << Results::table;
}

void FundingRateViewTest::resultsAreaFollowsTheModel()
{
    QFETCH(bool, isLoading);
    QFETCH(bool, listIsEmpty);
    QFETCH(Results, results);
    QCOMPARE(FundingRateView::resultsFor(isLoading, listIsEmpty), results);
}

void FundingRateViewTest::firstVisitShowsWelcomeAndFetchesNothing()
{
    Window window;
    QVERIFY(window.show());
    // Processing events lets anything the show queued run first, so an empty request record
    // afterwards proves nothing was fetched.
    QCoreApplication::processEvents();
    QCOMPARE(window.view->state(), State::welcome);
    FundingRateWelcomeView *welcome = window.view->welcomeView();
    QVERIFY(welcome && welcome->isVisible());
    QCOMPARE(welcome->findChild<TextLabel *>(QStringLiteral("welcomeTitle"))->text(), QStringLiteral("资金费率异常监控"));
    QCOMPARE(welcome->findChild<TextLabel *>(QStringLiteral("welcomeDescription"))->text(),
             QStringLiteral("监控24小时交易额超过5000万USDT\n且资金费率为负的合约"));
    QCOMPARE(errorLine(welcome, "welcomeError"), QString());

    // Under the pointer the button grows to 105 %.
    GradientScanButton *button = welcome->scanButton();
    QCOMPARE(button->hoverScale(), 1.05);
    const QPointF centre = button->buttonRect().center();
    // A synthetic enter event at the button's centre starts the hover, and QTRY_COMPARE lets the
    // scale reach 1.05 over time rather than at once.
    QEnterEvent enter(centre, centre, button->mapToGlobal(centre));
    QCoreApplication::sendEvent(button, &enter);
    QTRY_COMPARE(button->scale(), 1.05);

    // Before any result the refresh action is disabled, and triggering it anyway starts no scan
    // and sends no request.
    QVERIFY(!window.view->refreshAction()->isEnabled());
    window.view->refreshAction()->trigger();
    QVERIFY(!window.model->isLoading());
    QVERIFY(testExchange().requests().empty());
}

void FundingRateViewTest::welcomeButtonStartsTheScanShowingTheRadarThenTheTable()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy states(window.view.data(), &FundingRateView::stateChanged);
    // Holding the contract-list request keeps the scan at its first step, so the radar can be
    // checked while its counts are still zero.
    testExchange().setFault(kExchangeInfo, held());
    window.view->welcomeView()->scanButton()->click();
    QVERIFY(window.model->isLoading());
    QTRY_COMPARE(window.view->state(), State::scanning);
    FundingRateRadarScanningView *radar = window.view->radarView();
    QVERIFY(radar && radar->isVisible());
    QVERIFY(radar->dial()->isAnimating());
    QCOMPARE(radar->dial()->blipColor(), DesignSystem::Colors::warning());
    QCOMPARE(radar->countText(), QStringLiteral("0 / 0"));
    QCOMPARE(radar->foundText(), QStringLiteral("0 个异常费率"));

    // Clearing the hold lets the contract list answer and the scan run to its end.
    testExchange().clearFaults();
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->state(), State::results);
    // Exactly two state changes: welcome to scanning, then scanning to results.
    QCOMPARE(states.count(), 2);
    QCOMPARE(window.view->results(), Results::table);
    const std::vector<std::string> expected = testExchange().expectedFundingRateSymbols();
    // At least five matches puts the found count in the high risk grade, the band the header test
    // gives to counts of 5 and over.
    QVERIFY(expected.size() >= 5);
    FundingRateTable *table = window.view->table();
    QCOMPARE(symbolsOf(table->records()), expected);
    QCOMPARE(table->rowViews().size(), expected.size());
    QVERIFY(table->isVisible());
    QCOMPARE(window.view->tableOpacity(), 1.0);
    QVERIFY(!window.view->refreshingCard()->isVisible());
    QVERIFY(window.view->refreshAction()->isEnabled());

    FundingRateHeaderView *header = window.view->headerView();
    QCOMPARE(header->progressCard()->value(), QStringLiteral("完成"));
    QCOMPARE(header->progressCard()->subtitle(), QStringLiteral("上次扫描: ") + window.model->lastUpdate());
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::success());
    // With matches found, the count is shown in the error colour; after an empty result the same
    // card uses the neutral colour.
    QCOMPARE(header->foundCard()->value(), QString::number(expected.size()));
    QCOMPARE(header->foundCard()->color(), DesignSystem::Colors::error());
    QCOMPARE(header->riskCard()->value(), FundingRateHeaderView::riskGrade(expected.size()).level);
    QCOMPARE(header->riskCard()->color(), FundingRateHeaderView::riskGrade(expected.size()).color);
}

void FundingRateViewTest::scanWithNoMatchShowsTheEmptyState()
{
    Window window;
    QVERIFY(window.show());
    // The matches' premium indexes fail, every other contract's answer: no contract is kept,
    // yet the scan itself succeeds.
    failFor(kPremiumIndex, testExchange().expectedFundingRateSymbols(), 500);
    QVERIFY(window.scanFromWelcome());
    QTRY_COMPARE(window.view->results(), Results::empty);
    FundingRateEmptyStateView *empty = window.view->emptyStateView();
    QVERIFY(empty->isVisible());
    QVERIFY(!window.view->table()->isVisible());
    QCOMPARE(empty->findChild<TextLabel *>(QStringLiteral("emptyStateTitle"))->text(), QStringLiteral("未发现异常资金费率"));
    QCOMPARE(empty->findChild<TextLabel *>(QStringLiteral("emptyStateDescription"))->text(),
             QStringLiteral("当前没有合约符合条件：\n24小时交易额 > 5000万USDT 且 资金费率 < 0%"));
    QCOMPARE(errorLine(empty, "emptyStateError"), QString());
    FundingRateHeaderView *header = window.view->headerView();
    // With nothing found, the count reads 0 in the neutral colour and the risk card shows the low
    // grade with its calm-market subtitle.
    QCOMPARE(header->foundCard()->value(), QStringLiteral("0"));
    QCOMPARE(header->foundCard()->color(), DesignSystem::Colors::neutral());
    QCOMPARE(header->riskCard()->value(), QStringLiteral("低"));
    QCOMPARE(header->riskCard()->subtitle(), QStringLiteral("市场稳定"));
    // After an empty result, refresh stays disabled, unlike after a table.
    QVERIFY(!window.view->refreshAction()->isEnabled());
}

void FundingRateViewTest::failedFirstScanShowsItsErrorOnTheWelcomeCard()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy states(window.view.data(), &FundingRateView::stateChanged);
    // The contract list answers 500, so the first scan fails before any contract is asked.
    testExchange().setFault(kExchangeInfo, fault(500, 200));
    window.view->welcomeView()->scanButton()->click();
    QVERIFY(waitForScanEnd(*window.model));
    // A failed first scan goes back to welcome, through two state changes. The model's error
    // appears on the welcome card, and the button is enabled for a retry.
    QTRY_COMPARE(window.view->state(), State::welcome);
    QCOMPARE(states.count(), 2);
    const QString error = window.model->errorMessage();
    QVERIFY(error.startsWith(QStringLiteral("错误: ")));
    QCOMPARE(errorLine(window.view->welcomeView(), "welcomeError"), error);
    QVERIFY(window.view->welcomeView()->scanButton()->isEnabled());

    testExchange().clearFaults();
    // A later successful scan clears the model's error message.
    QVERIFY(window.scanFromWelcome());
    QCOMPARE(window.model->errorMessage(), QString());
}

void FundingRateViewTest::scanButtonIsOffFromThePressAndGrowsUnderThePointer()
{
    Window window;
    QVERIFY(window.show());
    QVERIFY(window.scanFromWelcome());
    TechButton *button = window.view->headerView()->scanButton();
    const QPointF centre = QRectF(button->rect()).center();
    QEnterEvent enter(centre, centre, button->mapToGlobal(centre));
    QCoreApplication::sendEvent(button, &enter);
    QTRY_COMPARE(button->currentScale(), 1.05);

    // Clearing requests here lets the contract-list count refer to this rescan only; holding that
    // request keeps the scan in flight.
    testExchange().clearRequests();
    testExchange().setFault(kExchangeInfo, held());
    button->click();
    // The button turns off as soon as it is pressed, not when the scan's first reply arrives.
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE(testExchange().requestCount(kExchangeInfo), 1);
    // A second click and the refresh action, both during the running scan, start nothing; the
    // single contract-list request counted after the end confirms it.
    button->click();
    window.view->refreshAction()->trigger();
    FundingRateHeaderView *header = window.view->headerView();
    // While the contract list is held, the progress card shows zero scanned out of the model's
    // total, in the warning colour.
    QTRY_COMPARE(header->progressCard()->value(), QStringLiteral("0/%1").arg(window.model->totalCount()));
    QCOMPARE(header->progressCard()->subtitle(), QStringLiteral("分析费率中..."));
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::warning());

    testExchange().clearFaults();
    QVERIFY(waitForScanEnd(*window.model));
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 1);
    QTRY_VERIFY(button->isEnabled());
}

void FundingRateViewTest::tabShowsTheKeptModel()
{
    // A full app opens its window, and the screen under the funding-rate tab works on the data
    // manager's model rather than one of its own.
    VantorelApp app(appOptions());
    ContentView *window = openWindow(app);
    QVERIFY(window);
    window->setSelectedTab(TabSelection::named("fundingRate"));
    auto *first = qobject_cast<FundingRateView *>(window->currentScreen());
    QVERIFY(first);
    FundingRateDataModel *kept = app.dataManager().fundingRateDataModel();
    QCOMPARE(first->model(), kept);
    first->welcomeView()->scanButton()->click();
    QVERIFY(kept->isScanRunning());

    // The scan goes on while another screen is shown, and a new screen on the same model
    // shows its result at once.
    window->setSelectedTab(TabSelection::named("settings"));
    QVERIFY(waitForScanEnd(*kept));
    window->setSelectedTab(TabSelection::named("fundingRate"));
    auto *second = qobject_cast<FundingRateView *>(window->currentScreen());
    // Coming back to the tab builds a new screen on the same model. It opens straight in the
    // results state with the finished scan's rows.
    QVERIFY(second && second != first);
    QCOMPARE(second->model(), kept);
    QCOMPARE(second->state(), State::results);
    QCOMPARE(symbolsOf(second->table()->records()), testExchange().expectedFundingRateSymbols());
}

VANTOREL_TEST(FundingRateViewTest)

namespace {
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace
