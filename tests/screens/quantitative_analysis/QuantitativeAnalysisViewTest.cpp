/*
 * Drives the quantitative-analysis screen through its widgets. Most tests use an
 * AnalysisScreenWindow that pairs a QuantitativeAnalysisView with its data model and exposes its
 * button and panel. They click, type and pick choices, and then read the view's state, texts and
 * cards. Held replies and faults on the local exchange pin the run in the loading state or make it
 * fail. One test runs the whole app to switch tabs, and another uses its own TestServer to serve
 * klines whose indicator figures are NaN. cleanup clears faults, waits for ModelTask to reach zero
 * and flushes deferred deletes, so each test starts with no live run.
 */
#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/VantorelApp.h"
#include "client/BinanceAPI.h"
#include "kit/AnalysisScreenWindow.h"
#include "kit/InfoBadge.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/TextLabel.h"
#include "kit/analysis/AnalysisErrorCard.h"
#include "kit/analysis/AnalysisHeader.h"
#include "kit/analysis/AnalysisLoadingCard.h"
#include "kit/analysis/AnalysisParameterPanel.h"
#include "kit/analysis/AnalysisResultsGrid.h"
#include "kit/analysis/AnalyzeButton.h"
#include "kit/analysis/ChoiceChip.h"
#include "kit/analysis/SelectionCheckBox.h"
#include "kit/charts/ChartLegendRow.h"
#include "kit/charts/ChartSlot.h"
#include "runtime/ModelTask.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisDataModel.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisView.h"
#include "screens/quantitative_analysis/TechnicalIndicatorCard.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"
#include "support/TestServer.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using State = QuantitativeAnalysisView::State;

namespace {

// The klines path is the key for both the injected faults and the request counts below.
const std::string kKlines = "/fapi/v1/klines";
const QSet<QString> kBoth{QStringLiteral("MACD"), QStringLiteral("StochRSI")};

using Screen = AnalysisScreenWindow<QuantitativeAnalysisView, QuantitativeAnalysisDataModel>;

// Presses the start button and waits for the model to end the analysis.
bool analyse(Screen &screen)
{
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    return screen.waitForAnalysisEnd();
}

// `count` 15-minute klines whose closes sit at the top of the double range: the sums behind
// the moving averages overflow, so MACD's figures are not numbers.
std::string overflowingKlines(int count)
{
    // Open times step by 900,000 ms (15 minutes), and each close time is the open plus 899,999.
    // The array follows the exchange's kline row layout.
    std::string body = "[";
    for (int i = 0; i < count; ++i) {
        const int64_t open = 1'700'000'000'000 + int64_t(i) * 900'000;
        body += (i ? "," : "") + QStringLiteral("[%1,\"1e308\",\"1e308\",\"1e308\",\"1e308\",\"10\",%2,\"10\",5,"
                                                 "\"5\",\"5\",\"0\"]")
                                      .arg(open)
                                      .arg(open + 899'999)
                                      .toStdString();
    }
    return body + "]";
}

} // namespace

// The quantitative-analysis tab against the local exchange. Main thread.
class QuantitativeAnalysisViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testExchange().clearFaults();
        testExchange().clearRequests();
    }
    // Clearing faults first releases any held reply, so the running task can end. Flushing
    // DeferredDelete then destroys objects left to deleteLater before the next test.
    void cleanup()
    {
        testExchange().clearFaults();
        QTRY_COMPARE(vantorel::ModelTask::activeCount(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void newScreenShowsItsOwnTextsAndNothingBelowTheButton();
    void indicatorsGoStraightIntoTheModel();
    void analysisFromButtonToCards();
    void anErrorCoversEarlierResults();
    void editsKeepTheCardsOfFiguresThatAreNotNumbers();
    void leavingTheTabLetsTheRunEndAndStartsAfresh();
};

// A fresh screen shows only the header, the panel and the button. The badges are read as text then
// description for each InfoBadge, in child order.
void QuantitativeAnalysisViewTest::newScreenShowsItsOwnTextsAndNothingBelowTheButton()
{
    Screen screen;
    QVERIFY(screen.show());
    QCOMPARE(screen.view->state(), State::nothing);
    QVERIFY(!screen.view->resultsSection());
    QVERIFY(!shown(screen.find<QWidget>(QStringLiteral("lastUpdateColumn"))));
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("headerTitle"))->text(), QStringLiteral("量化技术分析"));
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("headerSubtitle"))->text(),
             QStringLiteral("基于MACD和StochRSI技术指标的量化分析系统"));
    QStringList badges;
    for (const InfoBadge *badge : screen.view->headerSection()->findChildren<InfoBadge *>())
        badges << badge->text() << badge->description();
    QCOMPARE(badges, (QStringList{"MACD", "移动平均收敛散度指标", "StochRSI", "随机相对强弱指数", "数据量: 500",
                                  "每次分析获取500个数据点"}));

    // The model's initial choices, in the panel of this screen.
    QWidget *indicators = screen.find<QWidget>(QStringLiteral("indicatorSelectionSection"));
    QVERIFY(indicators);
    QCOMPARE(indicators->findChild<TextLabel *>(QStringLiteral("sectionCaption"))->text(), QStringLiteral("技术指标"));
    QVERIFY(screen.find<SelectionCheckBox>(QStringLiteral("selectMACD"))->isTicked());
    QVERIFY(!screen.find<SelectionCheckBox>(QStringLiteral("selectStochRSI"))->isTicked());
    // The panel offers exactly these two indicators, one checkbox each.
    QCOMPARE(screen.view->findChildren<SelectionCheckBox *>().size(), 2);
    QVERIFY(screen.find<ChoiceChip>(QStringLiteral("period15m"))->isSelected());
    QVERIFY(screen.find<ChoiceChip>(QStringLiteral("quickPickBTCUSDT"))->isSelected());
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("formatHintText"))->text(), QStringLiteral("合约格式正确"));
    QCOMPARE(screen.button().text(), QStringLiteral("开始量化分析"));
    QVERIFY(screen.button().isEnabled());
}

// The panel writes into the model as soon as it changes. With no indicator ticked, the button is
// disabled and a click sends no request. Typed lower case arrives in the model as upper case.
void QuantitativeAnalysisViewTest::indicatorsGoStraightIntoTheModel()
{
    Screen screen;
    QVERIFY(screen.show());
    auto *macd = screen.find<SelectionCheckBox>(QStringLiteral("selectMACD"));
    auto *stochRsi = screen.find<SelectionCheckBox>(QStringLiteral("selectStochRSI"));
    macd->click();
    QVERIFY(screen.model().selectedIndicators().isEmpty());
    QVERIFY(!screen.button().isEnabled());
    QCOMPARE(screen.button().opacity(), AnalyzeButton::kDisabledOpacity);
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QCOMPARE(testExchange().requestCount(kKlines), 0);
    stochRsi->click();
    QCOMPARE(screen.model().selectedIndicators(), QSet<QString>{QStringLiteral("StochRSI")});
    QVERIFY(screen.button().isEnabled() && stochRsi->isTicked() && !macd->isTicked());
    screen.find<ChoiceChip>(QStringLiteral("period4h"))->click();
    QCOMPARE(screen.model().selectedTimeFrame(), QStringLiteral("4h"));

    // "USDT" alone passes the button and the model turns it down.
    screen.view->controlPanel()->symbolEdit()->clear();
    QTest::keyClicks(screen.view->controlPanel()->symbolEdit(), QStringLiteral("usdt"));
    QCOMPARE(screen.model().selectedSymbol(), QStringLiteral("USDT"));
    QVERIFY(screen.button().isEnabled());
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QTRY_COMPARE(screen.view->state(), State::error);
    QCOMPARE(screen.view->errorView()->message(), QuantitativeAnalysisDataModel::kFormatMessage);
    QCOMPARE(testExchange().requestCount(kKlines), 0);
}

// A held reply keeps the request open so the loading card and the busy button can be checked.
// Clearing the fault lets the reply through. Unticking StochRSI during the run changes the model's
// selection, and ticking it again restores both, so the results still hold two cards.
void QuantitativeAnalysisViewTest::analysisFromButtonToCards()
{
    Screen screen;
    QVERIFY(screen.show());
    screen.model().updateSelectedIndicators(kBoth);
    testExchange().setFault(kKlines, heldReply());
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QTRY_COMPARE(screen.view->state(), State::loading);
    QCOMPARE(screen.view->loadingView()->text(), QStringLiteral("正在分析 BTCUSDT"));
    QCOMPARE(screen.view->loadingView()->findChild<TextLabel *>(QStringLiteral("loadingDetail"))->text(),
             QStringLiteral("计算技术指标和量化信号..."));
    QCOMPARE(screen.button().text(), QStringLiteral("分析中..."));
    QVERIFY(!screen.button().isEnabled());
    // The checkboxes still reach the model while it runs.
    screen.find<SelectionCheckBox>(QStringLiteral("selectStochRSI"))->click();
    QCOMPARE(screen.model().selectedIndicators(), QSet<QString>{QStringLiteral("MACD")});
    screen.find<SelectionCheckBox>(QStringLiteral("selectStochRSI"))->click();

    testExchange().clearFaults();
    QVERIFY(screen.waitForAnalysisEnd());
    QTRY_COMPARE(screen.view->state(), State::results);
    QCOMPARE(screen.button().text(), QStringLiteral("开始量化分析"));
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("lastUpdate"))->text(), screen.model().lastUpdate());

    AnalysisResultsGrid *grid = screen.view->technicalResultsGrid();
    QCOMPARE(grid->findChild<TextLabel *>(QStringLiteral("gridTitle"))->text(), QStringLiteral("技术指标分析结果"));
    QCOMPARE(grid->findChild<TextLabel *>(QStringLiteral("gridSampleSize"))->text(), QStringLiteral("样本数量: 500"));
    const std::vector<TechnicalIndicatorResult> &results = screen.model().technicalResults();
    QCOMPARE(grid->cards().size(), qsizetype(results.size()));
    QCOMPARE(results.size(), size_t(2));
    for (size_t i = 0; i < results.size(); ++i)
        QCOMPARE(static_cast<TechnicalIndicatorCard *>(grid->cards()[qsizetype(i)])->result(), results[i]);
    // Nothing after the grid.
    QCOMPARE(screen.view->resultsSection()->findChildren<AnalysisResultsGrid *>().size(), 1);
    QVERIFY(!screen.find<QWidget>(QStringLiteral("icirAnalysisSection")));

    // Each chart is made as its card comes into view.
    auto *page = screen.view->findChild<QScrollArea *>();
    for (AnalysisResultCard *card : grid->cards()) {
        auto *slot = qobject_cast<ChartSlot *>(card->chart());
        QTRY_VERIFY((page->ensureWidgetVisible(slot), slot->isBuilt()));
        const auto &result = static_cast<TechnicalIndicatorCard *>(card)->result();
        if (result.indicatorName == "MACD")
            QCOMPARE(slot->chart()->findChild<ChartLegendRow *>()->trailingText(),
                     QString::asprintf("MACD: %.4f", result.currentValue));
    }
}

// A failed run shows the error card in place of the results, yet the model keeps its earlier
// results. The last-update label keeps the time of the last success. The next success hides the
// error card again.
void QuantitativeAnalysisViewTest::anErrorCoversEarlierResults()
{
    Screen screen;
    QVERIFY(screen.show());
    QVERIFY(analyse(screen));
    QTRY_COMPARE(screen.view->state(), State::results);
    const QString lastSuccess = screen.model().lastUpdate();

    LocalExchange::Fault failing;
    failing.status = 500;
    failing.body = LocalExchange::Fault::Body::ExchangeError;
    testExchange().setFault(kKlines, failing);
    QVERIFY(analyse(screen));
    QTRY_COMPARE(screen.view->state(), State::error);
    QVERIFY(!shown(screen.view->resultsSection()));
    QVERIFY(!screen.model().technicalResults().empty());
    QVERIFY(screen.view->errorView()->message().startsWith(QStringLiteral("量化分析失败: ")));
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("lastUpdate"))->text(), lastSuccess);

    testExchange().clearFaults();
    QVERIFY(analyse(screen));
    QTRY_COMPARE(screen.view->state(), State::results);
    QVERIFY(!shown(screen.view->errorView()));
}

// The whole app is started so the screen is torn down by switching tabs. The model is watched
// through a QPointer while its held request is pending. After the old screen's deferred deletes
// run, the model is still alive. Once the reply is released, it goes away.
void QuantitativeAnalysisViewTest::leavingTheTabLetsTheRunEndAndStartsAfresh()
{
    DataManager::Options options;
    options.client = testClient();
    VantorelApp app(std::move(options));
    ContentView *window = app.openWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setSelectedTab(TabSelection::named("quantitativeAnalysis"));
    auto *first = qobject_cast<QuantitativeAnalysisView *>(window->currentScreen());
    QVERIFY(first);
    first->dataModel()->updateSelectedIndicators(kBoth);
    testExchange().setFault(kKlines, heldReply());
    QTest::mouseClick(first->analyzeButton(), Qt::LeftButton);
    QTRY_COMPARE(testExchange().requestCount(kKlines), 1);
    const QPointer<QuantitativeAnalysisDataModel> running = first->dataModel().get();

    window->setSelectedTab(TabSelection::named("settings"));
    // Flushing DeferredDelete removes the old screen now, so only the running analysis can still
    // be keeping the model.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(running);
    testExchange().clearFaults();
    QTRY_VERIFY(!running);

    // Coming back builds a new screen on a new model, so the state and the indicator choice are
    // back to their defaults.
    window->setSelectedTab(TabSelection::named("quantitativeAnalysis"));
    auto *second = qobject_cast<QuantitativeAnalysisView *>(window->currentScreen());
    QVERIFY(second);
    QCOMPARE(second->state(), State::nothing);
    QCOMPARE(second->dataModel()->selectedIndicators(), QSet<QString>{QStringLiteral("MACD")});
}

// Sixty overflowing klines give MACD a NaN current value, and NaN is unequal to itself under ==.
// The grid and first card are held in QPointers so any rebuild during the panel edits below would
// show as a changed or null pointer.
void QuantitativeAnalysisViewTest::editsKeepTheCardsOfFiguresThatAreNotNumbers()
{
    TestServer server;
    TestServer::Reply klines;
    klines.body = overflowingKlines(60);
    server.setReply(kKlines, klines);
    Screen screen(std::make_shared<BinanceAPI>(server.baseURL()));
    QVERIFY(screen.show());
    QVERIFY(analyse(screen));
    QTRY_COMPARE(screen.view->state(), State::results);
    QVERIFY(std::isnan(screen.model().technicalResults().front().currentValue));
    const QPointer<AnalysisResultsGrid> grid = screen.view->technicalResultsGrid();
    const QPointer<AnalysisResultCard> card = grid->cards().first();

    // Edits and choices in the panel, each followed by its update, rebuild no card.
    QTest::keyClick(screen.panel().symbolEdit(), Qt::Key_Backspace);
    // Posted events are delivered after each change so any queued update of the view has run
    // before the pointers are compared.
    QCoreApplication::sendPostedEvents();
    screen.find<ChoiceChip>(QStringLiteral("period4h"))->click();
    QCoreApplication::sendPostedEvents();
    screen.find<SelectionCheckBox>(QStringLiteral("selectStochRSI"))->click();
    QCoreApplication::sendPostedEvents();
    QVERIFY(card);
    QCOMPARE(screen.view->technicalResultsGrid(), grid.data());
    QCOMPARE(grid->cards().first(), card.data());

    // A screen made on a model that already holds results shows them at once.
    QuantitativeAnalysisView second(screen.view->dataModel());
    // The second view is built on the same model, so it needs no new run to reach the results
    // state with the same number of cards.
    QTRY_COMPARE(second.state(), State::results);
    QCOMPARE(second.technicalResultsGrid()->cards().size(), grid->cards().size());
}

VANTOREL_TEST(QuantitativeAnalysisViewTest)
#include "QuantitativeAnalysisViewTest.moc"
