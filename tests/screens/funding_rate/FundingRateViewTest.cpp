#include "../ScanScreenFixture.h"
#include "FundingRateViewTests.h"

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

namespace {

// The funding-rate screen in its window.
struct Window : ScanScreenFixture::ScreenWindow<FundingRateView, FundingRateDataModel>
{
    explicit Window(std::shared_ptr<FundingRateDataModel> shown = makeModel())
        : ScanScreenFixture::ScreenWindow<FundingRateView, FundingRateDataModel>(std::move(shown))
    {
    }

    // A first scan from the welcome card, to its end, with its result and the scan button
    // ready again.
    bool scanFromWelcome()
    {
        view->welcomeView()->scanButton()->click();
        return waitForScanEnd(*model) && QTest::qWaitFor(
                                             [&] {
                                                 return view->state() == State::results
                                                        && view->headerView()->scanButton()->isEnabled();
                                             },
                                             kScanTimeoutMs);
    }
};

} // namespace

void FundingRateViewTest::init()
{
    testExchange().clearFaults();
    testExchange().clearRequests();
}

void FundingRateViewTest::cleanup()
{
    testExchange().clearFaults();
    // No scan of this test may run on into the next one.
    QTRY_VERIFY_WITH_TIMEOUT(vantorel::ModelTask::activeCount() == 0, kScanTimeoutMs);
}

void FundingRateViewTest::resultsAreaFollowsTheModel_data()
{
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<bool>("listIsEmpty");
    QTest::addColumn<Results>("results");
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
    QEnterEvent enter(centre, centre, button->mapToGlobal(centre));
    QCoreApplication::sendEvent(button, &enter);
    QTRY_COMPARE(button->scale(), 1.05);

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

    testExchange().clearFaults();
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->state(), State::results);
    QCOMPARE(states.count(), 2);
    QCOMPARE(window.view->results(), Results::table);
    const std::vector<std::string> expected = testExchange().expectedFundingRateSymbols();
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
    QCOMPARE(header->foundCard()->value(), QString::number(expected.size()));
    QCOMPARE(header->foundCard()->color(), DesignSystem::Colors::error());
    QCOMPARE(header->riskCard()->value(), FundingRateHeaderView::riskGrade(expected.size()).level);
    QCOMPARE(header->riskCard()->color(), FundingRateHeaderView::riskGrade(expected.size()).color);
}

void FundingRateViewTest::rescanDimsTheTableUnderTheRefreshingCardUntilItEnds()
{
    Window window;
    QVERIFY(window.show());
    QVERIFY(window.scanFromWelcome());
    FundingRateTable *table = window.view->table();
    QPointer<FundingRateHeaderView> header = window.view->headerView();
    testExchange().setFault(kTicker, slow());

    // While the rescan runs: the table at half opacity, the card over it, no refresh key,
    // and the rows coming back one by one in the model's order, each keeping its widget.
    std::map<std::string, QPointer<FundingRateTableRowView>> firstSeen;
    int lostRows = 0;
    int undimmed = 0;
    int refreshOffered = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!window.model->isLoading() || window.view->results() != Results::refreshing)
            return;
        if (window.view->tableOpacity() != FundingRateView::kRefreshingOpacity || !window.view->refreshingCard()->isVisible())
            ++undimmed;
        if (window.view->refreshAction()->isEnabled())
            ++refreshOffered;
        for (FundingRateTableRowView *row : table->rowViews()) {
            const auto [seen, isNew] = firstSeen.try_emplace(row->fundingData().symbol, row);
            if (!isNew && seen->second != row)
                ++lostRows;
        }
    });
    window.view->headerView()->scanButton()->click();
    QTRY_COMPARE(window.view->results(), Results::refreshing);
    QVERIFY(table->rowViews().empty());
    QCOMPARE(window.view->tableOpacity(), 0.5);
    FundingRateRefreshingCard *card = window.view->refreshingCard();
    QVERIFY(card->isVisible());
    QVERIFY(card->indicator()->isAnimating());
    QCOMPARE(card->findChild<TextLabel *>(QStringLiteral("refreshingText"))->text(), QStringLiteral("正在刷新数据..."));
    QCOMPARE(window.view->headerView()->foundCard()->value(), QStringLiteral("0"));
    QCOMPARE(window.view->headerView()->riskCard()->value(), QStringLiteral("低"));
    watch.start(1);
    QVERIFY(waitForScanEnd(*window.model));
    watch.stop();

    QTRY_COMPARE(window.view->results(), Results::table);
    QCOMPARE(window.view->headerView(), header.data());
    QCOMPARE(window.view->table(), table);
    QCOMPARE(window.view->tableOpacity(), 1.0);
    QVERIFY(!card->isVisible());
    QCOMPARE(undimmed, 0);
    QCOMPARE(refreshOffered, 0);
    QCOMPARE(lostRows, 0);
    QVERIFY(firstSeen.size() >= 2);
    QCOMPARE(symbolsOf(table->records()), testExchange().expectedFundingRateSymbols());
    for (const auto &[symbol, row] : firstSeen)
        QCOMPARE(table->rowView(symbol), row.data());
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
    QCOMPARE(header->foundCard()->value(), QStringLiteral("0"));
    QCOMPARE(header->foundCard()->color(), DesignSystem::Colors::neutral());
    QCOMPARE(header->riskCard()->value(), QStringLiteral("低"));
    QCOMPARE(header->riskCard()->subtitle(), QStringLiteral("市场稳定"));
    QVERIFY(!window.view->refreshAction()->isEnabled());
}

void FundingRateViewTest::failedFirstScanShowsItsErrorOnTheWelcomeCard()
{
    Window window;
    QVERIFY(window.show());
    QSignalSpy states(window.view.data(), &FundingRateView::stateChanged);
    testExchange().setFault(kExchangeInfo, fault(500, 200));
    window.view->welcomeView()->scanButton()->click();
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->state(), State::welcome);
    QCOMPARE(states.count(), 2);
    const QString error = window.model->errorMessage();
    QVERIFY(error.startsWith(QStringLiteral("错误: ")));
    QCOMPARE(errorLine(window.view->welcomeView(), "welcomeError"), error);
    QVERIFY(window.view->welcomeView()->scanButton()->isEnabled());

    testExchange().clearFaults();
    QVERIFY(window.scanFromWelcome());
    QCOMPARE(window.model->errorMessage(), QString());
}

void FundingRateViewTest::failedRescanShowsTheFailureAndClaimsNoResult_data()
{
    QTest::addColumn<QString>("path");
    // Every connection dropped, or the path answered 500.
    QTest::addColumn<bool>("dropped");
    QTest::newRow("contract list") << QString::fromStdString(kExchangeInfo) << false;
    QTest::newRow("every premium index") << QString::fromStdString(kPremiumIndex) << false;
    QTest::newRow("exchange gone") << QStringLiteral("*") << true;
}

void FundingRateViewTest::failedRescanShowsTheFailureAndClaimsNoResult()
{
    QFETCH(QString, path);
    QFETCH(bool, dropped);
    Window window;
    QVERIFY(window.show());
    QVERIFY(window.scanFromWelcome());
    LocalExchange::Fault failure = dropped ? LocalExchange::Fault{} : fault(500);
    failure.drop = dropped;
    testExchange().setFault(path.toStdString(), failure);
    window.view->headerView()->scanButton()->click();
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(window.view->results(), Results::empty);
    const QString error = window.model->errorMessage();
    QVERIFY(error.startsWith(QStringLiteral("错误: ")));

    // The result area tells of the failure, not of a calm market.
    FundingRateEmptyStateView *empty = window.view->emptyStateView();
    QCOMPARE(empty->titleLabel()->text(), QStringLiteral("扫描失败"));
    QVERIFY(empty->descriptionLabel()->isHidden());
    QCOMPARE(errorLine(empty, "emptyStateError"), error);
    QCOMPARE(empty->emblem()->symbol(), SymbolName("exclamationmark.triangle"));
    // Shown with its failure, the scan is not called done, and nothing is counted or graded.
    FundingRateHeaderView *header = window.view->headerView();
    QCOMPARE(header->progressCard()->value(), QStringLiteral("扫描失败"));
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::error());
    QCOMPARE(header->foundCard()->value(), QStringLiteral("—"));
    QCOMPARE(header->foundCard()->color(), DesignSystem::Colors::neutral());
    QCOMPARE(header->riskCard()->value(), QStringLiteral("—"));
    QCOMPARE(header->riskCard()->subtitle(), QStringLiteral("—"));
    QCOMPARE(header->riskCard()->color(), DesignSystem::Colors::neutral());

    // A later scan that finds nothing says only that.
    testExchange().clearFaults();
    failFor(kPremiumIndex, testExchange().expectedFundingRateSymbols(), 500);
    QTRY_VERIFY(header->scanButton()->isEnabled());
    header->scanButton()->click();
    QVERIFY(waitForScanEnd(*window.model));
    QTRY_COMPARE(errorLine(empty, "emptyStateError"), QString());
    QCOMPARE(window.view->results(), Results::empty);
    QCOMPARE(empty->titleLabel()->text(), QStringLiteral("未发现异常资金费率"));
    QVERIFY(!empty->descriptionLabel()->isHidden());
    QCOMPARE(empty->emblem()->symbol(), SymbolName("chart.line.downtrend.xyaxis"));
    QCOMPARE(header->progressCard()->value(), QStringLiteral("完成"));
    QCOMPARE(header->foundCard()->value(), QStringLiteral("0"));
    QCOMPARE(header->riskCard()->value(), QStringLiteral("低"));
    QCOMPARE(header->riskCard()->subtitle(), QStringLiteral("市场稳定"));
    QCOMPARE(header->riskCard()->color(), DesignSystem::Colors::success());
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

    testExchange().clearRequests();
    testExchange().setFault(kExchangeInfo, held());
    button->click();
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE(testExchange().requestCount(kExchangeInfo), 1);
    button->click();
    window.view->refreshAction()->trigger();
    FundingRateHeaderView *header = window.view->headerView();
    QTRY_COMPARE(header->progressCard()->value(), QStringLiteral("0/%1").arg(window.model->totalCount()));
    QCOMPARE(header->progressCard()->subtitle(), QStringLiteral("分析费率中..."));
    QCOMPARE(header->progressCard()->color(), DesignSystem::Colors::warning());

    testExchange().clearFaults();
    QVERIFY(waitForScanEnd(*window.model));
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 1);
    QTRY_VERIFY(button->isEnabled());
}

void FundingRateViewTest::refreshRescansTheShownTable()
{
    Window window;
    QVERIFY(window.show());
    QVERIFY(window.scanFromWelcome());
    QTRY_VERIFY(window.view->refreshAction()->isEnabled());
    QVERIFY(window.activate());
    testExchange().clearRequests();
    QTest::keyClick(&window.frame, Qt::Key_F5);
    QVERIFY(window.model->isScanRunning());
    QVERIFY(waitForScanEnd(*window.model));
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 1);
    QTRY_COMPARE(window.view->results(), Results::table);
}

void FundingRateViewTest::tabShowsTheKeptModel()
{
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
    QVERIFY(second && second != first);
    QCOMPARE(second->model(), kept);
    QCOMPARE(second->state(), State::results);
    QCOMPARE(symbolsOf(second->table()->records()), testExchange().expectedFundingRateSymbols());
}

VANTOREL_TEST(FundingRateViewTest)

namespace {
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace
