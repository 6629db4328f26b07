/*
 * Walks the factor-analysis and quantitative-analysis screens through a series of states against a
 * LocalExchange and passes each state's page name to shoot. Each screen is rebuilt by switching
 * tabs and set up through its data model. It is then shot while ready, while loading with klines
 * held back, with results at several scroll positions, and after an injected failure. Faults set
 * on the exchange are cleared after each step. Every helper returns false at the first step or
 * shot that fails, and the caller stops there.
 */
#include "AnalysisScreenshots.h"

#include "ScreenSteps.h"
#include "app/ContentView.h"
#include "kit/analysis/AnalysisResultsGrid.h"
#include "kit/analysis/AnalysisResultCard.h"
#include "kit/analysis/AnalyzeButton.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/factor_analysis/FactorAnalysisView.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisDataModel.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisView.h"
#include "support/LocalExchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

using AnalysisScreenshots::Shoot;

// The path that is held back during the loading shots and that fails in the quantitative error
// case.
const std::string kKlines = "/fapi/v1/klines";

// A fresh screen of the tab.
template <typename View>
View *freshScreen(ContentView &window, const char *tab)
{
    // Another tab is selected first, so that the second selection is a change of tab and gives the
    // fresh screen.
    window.setSelectedTab(TabSelection::named("settings"));
    window.setSelectedTab(TabSelection::named(tab));
    // The result is null when the current screen is not a View, and the callers then return false.
    return qobject_cast<View *>(window.currentScreen());
}

// Scrolls the top of the target to the top of the viewport, or to the end without one. The
// target is looked up after the screen has shown its latest state and laid it out.
void scrollTo(QWidget &view, const std::function<QWidget *()> &targetNow)
{
    // Three rounds of event processing let queued model updates and layout settle before the
    // target's position is read.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    QWidget *target = targetNow();
    auto *page = view.findChild<QScrollArea *>();
    if (!target) {
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        return;
    }
    // mapTo gives the target's top in the scrolled widget's coordinates, which is the scroll value
    // that puts it at the viewport's top. QScrollBar clamps the value to its maximum, so a target
    // near the bottom may stop lower.
    page->verticalScrollBar()->setValue(target->mapTo(page->widget(), QPoint()).y());
}


// Presses the start button, once the screen has turned it on, to start the analysis that
// leads to the picture `page`.
template <typename View>
bool start(View &view, const QString &page)
{
    return ScreenSteps::pressToStart(*view.analyzeButton(), [&view] { return view.dataModel()->isLoading(); }, page);
}

// Presses the start button (scrolled into view) and waits for the analysis to end; the model
// is no longer loading.
template <typename View, typename Ended>
bool analyse(View &view, Ended ended, const QString &page)
{
    auto &model = *view.dataModel();
    scrollTo(view, [&view] { return view.analyzeButton(); });
    QEventLoop loop;
    // The 120-second single shot bounds the wait if analysisEnded never quits the loop.
    QObject::connect(&model, ended, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (!start(view, page))
        return false;
    loop.exec();
    // If the timer ended the wait while the model was still loading, the result is false.
    return !model.isLoading();
}

// The loading card while the klines are held back, then the analysis to its end.
template <typename View, typename Ended>
bool loadingThenResults(View &view, Ended ended, LocalExchange &exchange, const Shoot &shoot, const QString &tab)
{
    LocalExchange::Fault held;
    // A silent fault on klines keeps the analysis loading, so the loading card can be shot.
    held.silent = true;
    exchange.setFault(kKlines, held);
    QEventLoop loop;
    QObject::connect(view.dataModel().get(), ended, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    const QString page = tab + QStringLiteral("-loading");
    if (!start(view, page)) {
        // The hold is cleared even when starting fails, so later steps get normal klines.
        exchange.clearFaults();
        return false;
    }
    // Scrolls to the end of the page for the loading picture.
    scrollTo(view, [] { return nullptr; });
    const bool shot = shoot(page);
    // Clearing the fault after the shot releases the held klines, so the analysis can finish while
    // the loop waits for its end.
    exchange.clearFaults();
    loop.exec();
    return shot && !view.dataModel()->isLoading();
}

// An analysis whose request on `path` fails with `fault`.
template <typename View, typename Ended>
bool failure(View &view, Ended ended, LocalExchange &exchange, const std::string &path,
             const LocalExchange::Fault &fault, const Shoot &shoot, const QString &tab)
{
    const QString page = tab + QStringLiteral("-error");
    // The fault is active only for this one analysis and is cleared whether or not it finished.
    exchange.setFault(path, fault);
    const bool finished = analyse(view, ended, page);
    exchange.clearFaults();
    return finished && shoot(page);
}

} // namespace

namespace AnalysisScreenshots {

bool factorAnalysis(ContentView &window, LocalExchange &exchange, const Shoot &shoot)
{
    const QString tab = QStringLiteral("factor-analysis");
    const auto ended = &FactorAnalysisDataModel::analysisEnded;
    auto *view = freshScreen<FactorAnalysisView>(window, "factorAnalysis");
    if (!view)
        return false;
    FactorAnalysisDataModel &model = *view->dataModel();
    // Uses the planted symbol with history gaps on 4-hour candles, with six factors chosen by the
    // names the model takes.
    model.updateSelectedSymbol(QString::fromUtf8(LocalExchange::Planted::kHistoryGaps));
    model.updateTimeFrame(QStringLiteral("4h"));
    model.updateSelectedFactors({QStringLiteral("成交量"), QStringLiteral("持仓量"), QStringLiteral("资金费率"),
                                 QStringLiteral("大户账户数多空比"), QStringLiteral("大户持仓量多空比"),
                                 QStringLiteral("波动率")});
    // The loading and results steps run only once the ready picture has succeeded.
    if (!shoot(tab + QStringLiteral("-ready")) || !loadingThenResults(*view, ended, exchange, shoot, tab))
        return false;
    scrollTo(*view, [view] { return view->headerSection(); });
    if (!shoot(tab + QStringLiteral("-results")))
        return false;
    for (int first : {0, 2, 4}) {
        // Brings cards 0, 2 and 4 to the top, shot as cards-1, cards-3 and cards-5. If a card is
        // missing, value() yields null and scrollTo goes to the end instead.
        scrollTo(*view, [view, first]() -> QWidget * { return view->factorResultsGrid()->cards().value(first); });
        if (!shoot(tab + QStringLiteral("-cards-%1").arg(first + 1)))
            return false;
    }
    scrollTo(*view, [] { return nullptr; });
    if (!shoot(tab + QStringLiteral("-results-bottom")))
        return false;

    // The error case answers open-interest history with status 500 and an exchange-error body.
    LocalExchange::Fault failing;
    failing.status = 500;
    failing.body = LocalExchange::Fault::Body::ExchangeError;
    return failure(*view, ended, exchange, "/futures/data/openInterestHist", failing, shoot, tab);
}

bool quantitativeAnalysis(ContentView &window, LocalExchange &exchange, const Shoot &shoot)
{
    const QString tab = QStringLiteral("quantitative-analysis");
    const auto ended = &QuantitativeAnalysisDataModel::analysisEnded;
    auto *view = freshScreen<QuantitativeAnalysisView>(window, "quantitativeAnalysis");
    if (!view)
        return false;
    QuantitativeAnalysisDataModel &model = *view->dataModel();
    model.updateSelectedIndicators({QStringLiteral("MACD"), QStringLiteral("StochRSI")});
    if (!shoot(tab + QStringLiteral("-ready")) || !loadingThenResults(*view, ended, exchange, shoot, tab))
        return false;
    scrollTo(*view, [view] { return view->technicalResultsGrid(); });
    if (!shoot(tab + QStringLiteral("-results")))
        return false;
    scrollTo(*view, [] { return nullptr; });
    if (!shoot(tab + QStringLiteral("-results-bottom")))
        return false;

    // Too few four-hour klines for either indicator.
    model.updateSelectedSymbol(QString::fromUtf8(LocalExchange::Planted::kNewListing));
    model.updateTimeFrame(QStringLiteral("4h"));
    const QString tooFew = tab + QStringLiteral("-too-few-klines");
    if (!analyse(*view, ended, tooFew))
        return false;
    scrollTo(*view, [view] { return view->technicalResultsGrid(); });
    if (!shoot(tooFew))
        return false;

    // The error case answers klines with status 500 and a malformed body.
    LocalExchange::Fault failing;
    failing.status = 500;
    failing.body = LocalExchange::Fault::Body::Malformed;
    return failure(*view, ended, exchange, kKlines, failing, shoot, tab);
}

} // namespace AnalysisScreenshots
