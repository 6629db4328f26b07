/*
 * Exercises the factor-analysis screen through its widgets against the local exchange. A Screen
 * window pairs the view with its data model, and clicks and key presses go through the panel and
 * the analyze button. Assertions read both the view's state and the model. The view moves between
 * nothing, loading, error and results, and tests check which cards are shown in each state. A
 * heldReply fault keeps the klines reply open so that the loading state can be observed, and
 * clearing faults lets the run finish. The last test uses the whole app to show that leaving the
 * tab lets a running analysis finish and that coming back builds a fresh model.
 */
#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/VantorelApp.h"
#include "kit/DesignSystem.h"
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
#include "kit/AnalysisScreenWindow.h"
#include "kit/InfoBadge.h"
#include "kit/charts/ChartSlot.h"
#include "kit/charts/TimeSeriesChart.h"
#include "runtime/ModelTask.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/factor_analysis/FactorAnalysisView.h"
#include "screens/factor_analysis/FactorResultCard.h"
#include "support/ModelWaits.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace DesignSystem;
using State = FactorAnalysisView::State;

namespace {

// Requests to this path count analysis starts, since each run that reaches the exchange asks for
// klines once.
const std::string kKlines = "/fapi/v1/klines";
const QSet<QString> kAllFactors{QStringLiteral("成交量"),           QStringLiteral("持仓量"),
                                QStringLiteral("资金费率"),         QStringLiteral("大户账户数多空比"),
                                QStringLiteral("大户持仓量多空比"), QStringLiteral("波动率")};

using Screen = AnalysisScreenWindow<FactorAnalysisView, FactorAnalysisDataModel>;

// Reads each card's cardName label in grid order. The cast relies on every card in this grid being
// a FactorResultCard.
QStringList cardNames(const FactorAnalysisView &view)
{
    QStringList names;
    for (const AnalysisResultCard *card : view.factorResultsGrid()->cards())
        names.append(static_cast<const FactorResultCard *>(card)->findChild<TextLabel *>(QStringLiteral("cardName"))->text());
    return names;
}

// Returns names in the model's result order, so comparing them with the cards proves there is one
// card per result in the same order.
QStringList resultNames(const FactorAnalysisDataModel &model)
{
    QStringList names;
    for (const FactorAnalysisResult &result : model.factorResults())
        names.append(QString::fromStdString(result.factorName));
    return names;
}

} // namespace

// The factor-analysis tab against the local exchange. Main thread.
class FactorAnalysisViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testExchange().clearFaults();
        testExchange().clearRequests();
    }
    void cleanup()
    {
        // Faults are cleared before waiting, so a held reply is released and the worker can end.
        testExchange().clearFaults();
        WAIT_FOR_WORKERS();
    }

    void newScreenShowsHeaderPanelAndButtonOnly();
    void panelWritesEveryChoiceIntoTheModel();
    void aSymbolOnlyTheModelRejectsShowsItsMessage_data();
    void aSymbolOnlyTheModelRejectsShowsItsMessage();
    void analysisFromButtonToCards();
    void loadingAndErrorsCoverEarlierResults();
    void leavingTheTabLetsTheRunEndAndStartsAfresh();
};

void FactorAnalysisViewTest::newScreenShowsHeaderPanelAndButtonOnly()
{
    Screen screen;
    QVERIFY(screen.show());
    QCOMPARE(screen.view->state(), State::nothing);
    QVERIFY(!shown(screen.view->loadingView()));
    QVERIFY(!shown(screen.view->errorView()));
    QVERIFY(!screen.view->resultsSection());
    // No results section exists yet, and the last-update column stays hidden until a run succeeds.
    QVERIFY(!shown(screen.find<QWidget>(QStringLiteral("lastUpdateColumn"))));

    QCOMPARE(screen.find<TextLabel>(QStringLiteral("headerTitle"))->text(), QStringLiteral("专业因子分析"));
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("headerSubtitle"))->text(),
             QStringLiteral("基于IC/IR统计方法的量化因子分析系统"));
    QStringList badges;
    for (const InfoBadge *badge : screen.view->headerSection()->findChildren<InfoBadge *>())
        badges << badge->text() << badge->description();
    // Each header badge contributes its text and then its description, in layout order.
    QCOMPARE(badges, (QStringList{"IC: 信息系数", "因子值与未来收益的相关性", "IR: 信息比率", "IC的标准化稳定性指标",
                                  "数据量: 200", "每次分析获取200个数据点"}));

    // The model's initial choices.
    QCOMPARE(screen.panel().symbolEdit()->text(), QStringLiteral("BTCUSDT"));
    QVERIFY(screen.find<ChoiceChip>(QStringLiteral("quickPickBTCUSDT"))->isSelected());
    QVERIFY(screen.find<ChoiceChip>(QStringLiteral("period15m"))->isSelected());
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("formatHintText"))->text(), QStringLiteral("合约格式正确"));
    QStringList ticked;
    for (const SelectionCheckBox *box : screen.view->findChildren<SelectionCheckBox *>())
        if (box->isTicked())
            ticked.append(box->text());
    QCOMPARE(ticked, (QStringList{"成交量", "持仓量"}));
    // Six factor boxes, with only the model's two default factors ticked.
    QCOMPARE(screen.view->findChildren<SelectionCheckBox *>().size(), 6);
    QVERIFY(screen.button().isEnabled());
    QCOMPARE(screen.button().text(), QStringLiteral("开始因子分析"));
    QCOMPARE(screen.button().opacity(), 1.0);
}

void FactorAnalysisViewTest::panelWritesEveryChoiceIntoTheModel()
{
    Screen screen;
    QVERIFY(screen.show());
    QLineEdit *field = screen.panel().symbolEdit();
    field->selectAll();
    // Text typed in lower case is stored in upper case in both the model and the field, and the
    // matching quick-pick chip becomes selected.
    QTest::keyClicks(field, QStringLiteral("ethusdt"));
    QCOMPARE(screen.model().selectedSymbol(), QStringLiteral("ETHUSDT"));
    QCOMPARE(field->text(), QStringLiteral("ETHUSDT"));
    QVERIFY(screen.find<ChoiceChip>(QStringLiteral("quickPickETHUSDT"))->isSelected());

    screen.find<ChoiceChip>(QStringLiteral("quickPickBNBUSDT"))->click();
    QCOMPARE(screen.model().selectedSymbol(), QStringLiteral("BNBUSDT"));
    QCOMPARE(field->text(), QStringLiteral("BNBUSDT"));

    screen.find<ChoiceChip>(QStringLiteral("period4h"))->click();
    QCOMPARE(screen.model().selectedTimeFrame(), QStringLiteral("4h"));
    QVERIFY(screen.find<ChoiceChip>(QStringLiteral("period4h"))->isSelected());

    // Unticking every factor disables the button; any one ticked enables it again.
    screen.find<SelectionCheckBox>(QStringLiteral("select成交量"))->click();
    screen.find<SelectionCheckBox>(QStringLiteral("select持仓量"))->click();
    QVERIFY(screen.model().selectedFactors().isEmpty());
    QVERIFY(!screen.button().isEnabled());
    QCOMPARE(screen.button().opacity(), AnalyzeButton::kDisabledOpacity);
    screen.find<SelectionCheckBox>(QStringLiteral("select波动率"))->click();
    QCOMPARE(screen.model().selectedFactors(), QSet<QString>{QStringLiteral("波动率")});
    QVERIFY(screen.button().isEnabled());

    // A symbol without the ending disables it too, and a trailing blank takes the ending away.
    field->end(false);
    QTest::keyClick(field, Qt::Key_Space);
    // The space is kept rather than trimmed, so the symbol no longer ends in USDT and no chip
    // matches it.
    QCOMPARE(screen.model().selectedSymbol(), QStringLiteral("BNBUSDT "));
    QVERIFY(!screen.find<ChoiceChip>(QStringLiteral("quickPickBNBUSDT"))->isSelected());
    QVERIFY(!screen.button().isEnabled());
    field->clear();
    QTest::keyClicks(field, QStringLiteral("btcusd"));
    QVERIFY(!screen.button().isEnabled());
    QCOMPARE(screen.button().opacity(), AnalyzeButton::kDisabledOpacity);
    // A click on the disabled button starts nothing: the state stays nothing and klines are never
    // requested.
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QCOMPARE(screen.view->state(), State::nothing);
    QCOMPARE(testExchange().requestCount(kKlines), 0);
}

void FactorAnalysisViewTest::aSymbolOnlyTheModelRejectsShowsItsMessage_data()
{
    QTest::addColumn<QString>("typed");

    // Both inputs end in USDT once upper-cased, so the panel enables the button, but the model's
    // stricter check rejects a bare ending and a space.
    QTest::newRow("USDT alone") << "usdt";
    QTest::newRow("space before USDT") << "btc usdt";
}

void FactorAnalysisViewTest::aSymbolOnlyTheModelRejectsShowsItsMessage()
{
    QFETCH(QString, typed);
    Screen screen;
    QVERIFY(screen.show());
    screen.panel().symbolEdit()->clear();
    QTest::keyClicks(screen.panel().symbolEdit(), typed);
    QVERIFY(screen.button().isEnabled());
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    // The error appears with the model's format message and without any request being sent.
    QTRY_COMPARE(screen.view->state(), State::error);
    QVERIFY(shown(screen.view->errorView()));
    QCOMPARE(screen.view->errorView()->message(), FactorAnalysisDataModel::kFormatMessage);
    QCOMPARE(testExchange().requestCount(kKlines), 0);
}

void FactorAnalysisViewTest::analysisFromButtonToCards()
{
    Screen screen;
    QVERIFY(screen.show());
    screen.model().updateSelectedSymbol(QString::fromUtf8(LocalExchange::Planted::kHistoryGaps));
    screen.model().updateSelectedFactors(kAllFactors);
    // Holding the klines reply keeps the run in the loading state long enough to inspect it.
    testExchange().setFault(kKlines, heldReply());

    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QTRY_COMPARE(screen.view->state(), State::loading);
    QVERIFY(shown(screen.view->loadingView()));
    QCOMPARE(screen.view->loadingView()->text(), QStringLiteral("正在分析 GAPSUSDT"));
    QCOMPARE(screen.button().text(), QStringLiteral("分析中..."));
    QVERIFY(!screen.button().isEnabled());
    QCOMPARE(screen.button().opacity(), AnalyzeButton::kDisabledOpacity);
    QVERIFY(screen.button().spinner()->isVisible());
    // A second click while loading must not start another run, which the single klines request
    // checked later confirms.
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    // The panel still works, and the loading card follows the symbol at once.
    screen.find<ChoiceChip>(QStringLiteral("quickPickETHUSDT"))->click();
    // The loading text follows the current symbol rather than the one being analysed. The symbol
    // is then set back so the results match the planted market.
    QCOMPARE(screen.view->loadingView()->text(), QStringLiteral("正在分析 ETHUSDT"));
    screen.model().updateSelectedSymbol(QString::fromUtf8(LocalExchange::Planted::kHistoryGaps));

    testExchange().clearFaults();
    QVERIFY(screen.waitForAnalysisEnd());
    QTRY_COMPARE(screen.view->state(), State::results);
    QCOMPARE(testExchange().requestCount(kKlines), 1);
    QVERIFY(!screen.model().factorResults().empty());
    QVERIFY(shown(screen.view->resultsSection()));
    QVERIFY(!shown(screen.view->loadingView()));
    QCOMPARE(screen.button().text(), QStringLiteral("开始因子分析"));
    QVERIFY(screen.button().isEnabled());
    QVERIFY(!screen.button().spinner()->isVisible());

    // The header tells when, the grid holds one card per result in the model's order.
    QVERIFY(shown(screen.find<QWidget>(QStringLiteral("lastUpdateColumn"))));
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("lastUpdate"))->text(), screen.model().lastUpdate());
    AnalysisResultsGrid *grid = screen.view->factorResultsGrid();
    QCOMPARE(grid->findChild<TextLabel *>(QStringLiteral("gridTitle"))->text(), QStringLiteral("因子分析结果"));
    // The sample size shown is the 200 rows of the run.
    QCOMPARE(grid->findChild<TextLabel *>(QStringLiteral("gridSampleSize"))->text(), QStringLiteral("样本数量: 200"));
    QCOMPARE(cardNames(*screen.view), resultNames(screen.model()));
    QCOMPARE(cardNames(*screen.view).size(), 6);
    // The further sections stand after the grid exactly when their lists hold something.
    QCOMPARE(screen.find<QWidget>(QStringLiteral("icirAnalysisSection")) != nullptr,
             !screen.model().icirAnalysis().empty());
    QCOMPARE(screen.find<QWidget>(QStringLiteral("correlationMatrixSection")) != nullptr,
             !screen.model().correlationMatrix().empty());
    QCOMPARE(screen.find<QWidget>(QStringLiteral("factorEffectivenessSection")) != nullptr,
             !screen.model().factorEffectiveness().empty());

    // Charts are made as their cards come into view, from the analysed rows.
    const QList<AnalysisResultCard *> &cards = grid->cards();
    auto *first = qobject_cast<ChartSlot *>(cards.first()->chart());
    auto *last = qobject_cast<ChartSlot *>(cards.last()->chart());
    auto *page = screen.view->findChild<QScrollArea *>();
    // Brought into view once the page has laid out the cards.
    QTRY_VERIFY((page->ensureWidgetVisible(first), first->isBuilt()));
    QCoreApplication::sendPostedEvents();
    // Charts are built lazily: after the first card is shown and posted events have run, the last
    // card's chart, still off screen, is not yet built.
    QVERIFY(!last->isBuilt());
    // Scrolling to the bottom brings the last card into view, which builds its chart.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    QTRY_VERIFY(last->isBuilt());
    for (const AnalysisResultCard *card : cards) {
        // Cards whose slot holds no TimeSeriesChart are skipped. The volume chart has one point
        // per analysed row.
        const auto *chart = qobject_cast<const TimeSeriesChart *>(static_cast<ChartSlot *>(card->chart())->chart());
        if (!chart)
            continue;
        const auto &factor = static_cast<const FactorResultCard *>(card)->result();
        if (factor.factorName == "成交量")
            QCOMPARE(chart->spec().marks.first().points.size(), qsizetype(screen.model().historicalData().size()));
    }

    // An edit in the panel changes no card.
    const QPointer<AnalysisResultsGrid> before = grid;
    // The backspace changes the model's symbol. The grid pointer staying the same shows that panel
    // edits do not rebuild the results.
    QTest::keyClick(screen.panel().symbolEdit(), Qt::Key_Backspace);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(screen.view->factorResultsGrid(), before.data());
}

void FactorAnalysisViewTest::loadingAndErrorsCoverEarlierResults()
{
    Screen screen;
    QVERIFY(screen.show());
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QVERIFY(screen.waitForAnalysisEnd());
    QTRY_COMPARE(screen.view->state(), State::results);

    // A new run: the loading card alone, the old results kept for later.
    testExchange().setFault(kKlines, heldReply());
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QTRY_COMPARE(screen.view->state(), State::loading);
    QVERIFY(shown(screen.view->loadingView()));
    QVERIFY(!shown(screen.view->resultsSection()));
    QVERIFY(!screen.model().factorResults().empty());
    testExchange().clearFaults();
    QVERIFY(screen.waitForAnalysisEnd());
    QTRY_COMPARE(screen.view->state(), State::results);
    const QString lastSuccess = screen.model().lastUpdate();

    // A failed run: the error card alone, the results and the time of the last success kept.
    LocalExchange::Fault failing;
    failing.status = 500;
    failing.body = LocalExchange::Fault::Body::ExchangeError;
    // A 500 on klines makes the whole run fail.
    testExchange().setFault(kKlines, failing);
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QVERIFY(screen.waitForAnalysisEnd());
    QTRY_COMPARE(screen.view->state(), State::error);
    QVERIFY(shown(screen.view->errorView()));
    QVERIFY(!shown(screen.view->resultsSection()));
    QVERIFY(!screen.model().factorResults().empty());
    QVERIFY(screen.view->errorView()->message().startsWith(QStringLiteral("因子分析失败: ")));
    QCOMPARE(screen.view->errorView()->message(), screen.model().errorMessage());
    // The header keeps the time of the last success rather than clearing it on failure.
    QCOMPARE(screen.find<TextLabel>(QStringLiteral("lastUpdate"))->text(), lastSuccess);
    QVERIFY(shown(screen.find<QWidget>(QStringLiteral("lastUpdateColumn"))));

    // The next good run clears the error and shows results again.
    testExchange().clearFaults();
    QTest::mouseClick(&screen.button(), Qt::LeftButton);
    QVERIFY(screen.waitForAnalysisEnd());
    QTRY_COMPARE(screen.view->state(), State::results);
    QVERIFY(!shown(screen.view->errorView()));
    QVERIFY(shown(screen.view->resultsSection()));
}

void FactorAnalysisViewTest::leavingTheTabLetsTheRunEndAndStartsAfresh()
{
    DataManager::Options options;
    options.client = testClient();
    // Built through the full app, so switching tabs really creates and destroys the screen.
    VantorelApp app(std::move(options));
    ContentView *window = app.openWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setSelectedTab(TabSelection::named("factorAnalysis"));
    auto *first = qobject_cast<FactorAnalysisView *>(window->currentScreen());
    QVERIFY(first);
    // A non-default time frame lets the second visit prove that its model is new.
    first->dataModel()->updateTimeFrame(QStringLiteral("4h"));
    testExchange().setFault(kKlines, heldReply());
    QTest::mouseClick(first->analyzeButton(), Qt::LeftButton);
    QTRY_VERIFY(testExchange().requestCount(kKlines) == 1);
    // The QPointer becomes null once the model is deleted, which tracks the model's lifetime after
    // the screen is gone.
    const QPointer<FactorAnalysisDataModel> running = first->dataModel().get();

    // The screen goes; the running analysis keeps its model until it has ended.
    window->setSelectedTab(TabSelection::named("settings"));
    // Running deferred deletes makes sure the old screen is destroyed. The model must still be
    // alive while its klines reply is held.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(running);
    testExchange().clearFaults();
    // Releasing the reply lets the run end, after which the model is freed.
    QTRY_VERIFY(!running);

    window->setSelectedTab(TabSelection::named("factorAnalysis"));
    auto *second = qobject_cast<FactorAnalysisView *>(window->currentScreen());
    QVERIFY(second);
    // Back on the tab, the new screen shows a fresh model with the default 15m and no last update.
    QCOMPARE(second->state(), State::nothing);
    QCOMPARE(second->dataModel()->selectedTimeFrame(), QStringLiteral("15m"));
    QVERIFY(second->dataModel()->lastUpdate().isEmpty());
}

VANTOREL_TEST(FactorAnalysisViewTest)
#include "FactorAnalysisViewTest.moc"
