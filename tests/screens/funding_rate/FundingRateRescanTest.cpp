/*
 * Drives the funding-rate screen through rescans started over an already shown result, using the
 * shared Window fixture and the local test exchange. Each case first completes a scan from the
 * welcome card. It then sets exchange faults and starts a rescan with the header's scan button or
 * F5. Once the model's scan ends, it checks the results area, the refreshing card and the header's
 * stat cards. init clears faults and recorded requests, and cleanup waits until no ModelTask is
 * active, so no scan runs on into the next case.
 */
#include "../ScanScreenFixture.h"
#include "FundingRateRescanTest.h"
#include "FundingRateWindow.h"

#include "kit/CircleEmblem.h"
#include "kit/DesignSystem.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/StatCardView.h"
#include "kit/TextLabel.h"
#include "screens/funding_rate/FundingRateView.h"
#include "support/FundingRateFixture.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <map>

using namespace FundingRateFixture;
using namespace ScanScreenFixture;
using Results = FundingRateView::Results;

void FundingRateRescanTest::init()
{
    startWindowTest();
}

void FundingRateRescanTest::cleanup()
{
    endWindowTest();
}

void FundingRateRescanTest::rescanDimsTheTableUnderTheRefreshingCardUntilItEnds()
{
    Window window;
    QVERIFY(window.show());
    QVERIFY(window.scanFromWelcome());
    FundingRateTable *table = window.view->table();
    QPointer<FundingRateHeaderView> header = window.view->headerView();
    // Slowing the ticker path keeps the rescan running long enough for the 1 ms watch timer below
    // to sample it many times.
    testExchange().setFault(kTicker, slow());

    // While the rescan runs: the table at half opacity, the card over it, no refresh key,
    // and the rows coming back one by one in the model's order, each keeping its widget.
    std::map<std::string, QPointer<FundingRateTableRowView>> firstSeen;
    // Counts of samples that broke a rule: a symbol whose row widget changed, a sample without the
    // dimmed table or the visible card, and a sample with the refresh action enabled. All three
    // must stay zero.
    int lostRows = 0;
    int undimmed = 0;
    int refreshOffered = 0;
    QTimer watch;
    // Samples only while the model is loading and the view reports refreshing, so ticks before the
    // rescan starts or after it ends count nothing.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!window.model->isLoading() || window.view->results() != Results::refreshing)
            return;
        if (window.view->tableOpacity() != FundingRateView::kRefreshingOpacity || !window.view->refreshingCard()->isVisible())
            ++undimmed;
        if (window.view->refreshAction()->isEnabled())
            ++refreshOffered;
        for (FundingRateTableRowView *row : table->rowViews()) {
            // try_emplace keeps the first widget seen for each symbol. A later sample that shows a
            // different widget for the same symbol means the row was rebuilt instead of kept.
            const auto [seen, isNew] = firstSeen.try_emplace(row->fundingData().symbol, row);
            if (!isNew && seen->second != row)
                ++lostRows;
        }
    });
    window.view->headerView()->scanButton()->click();
    QTRY_COMPARE(window.view->results(), Results::refreshing);
    // As the rescan begins the old rows are cleared, so the table starts empty under the card and
    // the found count reads 0.
    QVERIFY(table->rowViews().empty());
    QCOMPARE(window.view->tableOpacity(), 0.5);
    FundingRateRefreshingCard *card = window.view->refreshingCard();
    QVERIFY(card->isVisible());
    QVERIFY(card->indicator()->isAnimating());
    QCOMPARE(card->findChild<TextLabel *>(QStringLiteral("refreshingText"))->text(), QStringLiteral("正在刷新数据..."));
    QCOMPARE(window.view->headerView()->foundCard()->value(), QStringLiteral("0"));
    QCOMPARE(window.view->headerView()->riskCard()->value(), QStringLiteral("低"));
    // The watch starts only after the opening checks and stops once the scan has ended, so its
    // samples cover the rest of the run.
    watch.start(1);
    QVERIFY(waitForScanEnd(*window.model));
    watch.stop();

    QTRY_COMPARE(window.view->results(), Results::table);
    // The QPointer turns null if the header is deleted, so this comparison proves the same header
    // survived the rescan; the table is checked the same way by its pointer.
    QCOMPARE(window.view->headerView(), header.data());
    QCOMPARE(window.view->table(), table);
    QCOMPARE(window.view->tableOpacity(), 1.0);
    QVERIFY(!card->isVisible());
    QCOMPARE(undimmed, 0);
    QCOMPARE(refreshOffered, 0);
    QCOMPARE(lostRows, 0);
    // Requiring at least two sampled symbols ensures the kept-widget checks actually had rows to
    // compare.
    QVERIFY(firstSeen.size() >= 2);
    QCOMPARE(symbolsOf(table->records()), testExchange().expectedFundingRateSymbols());
    // Each first-seen widget is still the one the table returns for its symbol after the rescan
    // has ended.
    for (const auto &[symbol, row] : firstSeen)
        QCOMPARE(table->rowView(symbol), row.data());
}


void FundingRateRescanTest::failedRescanShowsTheFailureAndClaimsNoResult_data()
{
    QTest::addColumn<QString>("path");
    // Every connection dropped, or the path answered 500.
    QTest::addColumn<bool>("dropped");
    // The first two rows answer 500 on a single path. The third drops every connection on any
    // path, so its Fault carries no status.
    QTest::newRow("contract list") << QString::fromStdString(kExchangeInfo) << false;
    QTest::newRow("every premium index") << QString::fromStdString(kPremiumIndex) << false;
    QTest::newRow("exchange gone") << QStringLiteral("*") << true;
}


void FundingRateRescanTest::failedRescanShowsTheFailureAndClaimsNoResult()
{
    QFETCH(QString, path);
    QFETCH(bool, dropped);
    Window window;
    QVERIFY(window.show());
    QVERIFY(window.scanFromWelcome());
    // A dropped connection uses a default Fault with only drop set; otherwise the fault answers
    // 500.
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
    // The button stays disabled while a scan is still settling, so the click waits until it is
    // enabled again.
    QTRY_VERIFY(header->scanButton()->isEnabled());
    header->scanButton()->click();
    QVERIFY(waitForScanEnd(*window.model));
    // Waiting for the error line to clear shows that the view has taken in the new result before
    // the rest is checked.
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


void FundingRateRescanTest::refreshRescansTheShownTable()
{
    Window window;
    QVERIFY(window.show());
    QVERIFY(window.scanFromWelcome());
    QTRY_VERIFY(window.view->refreshAction()->isEnabled());
    QVERIFY(window.activate());
    // Clearing the request record makes the contract-list count below cover only the rescan
    // started by F5.
    testExchange().clearRequests();
    QTest::keyClick(&window.frame, Qt::Key_F5);
    // The key press starts the scan before keyClick returns, so it is already running here.
    QVERIFY(window.model->isScanRunning());
    QVERIFY(waitForScanEnd(*window.model));
    // Exactly one contract-list request shows that F5 started a single scan.
    QCOMPARE(testExchange().requestCount(kExchangeInfo), 1);
    QTRY_COMPARE(window.view->results(), Results::table);
}

VANTOREL_TEST(FundingRateRescanTest)

namespace {
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace
