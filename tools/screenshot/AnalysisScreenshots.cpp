#include "AnalysisScreenshots.h"

#include "app/ContentView.h"
#include "kit/analysis/AnalysisResultsGrid.h"
#include "kit/analysis/AnalysisResultCard.h"
#include "kit/analysis/AnalyzeButton.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/factor_analysis/FactorAnalysisView.h"
#include "support/LocalExchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

const std::string kKlines = "/fapi/v1/klines";

// A fresh screen of the tab.
template <typename View>
View *freshScreen(ContentView &window, const char *tab)
{
    window.setSelectedTab(TabSelection::named("settings"));
    window.setSelectedTab(TabSelection::named(tab));
    return qobject_cast<View *>(window.currentScreen());
}

template <typename Model, typename Signal>
bool waitFor(Model &model, Signal ended)
{
    QEventLoop loop;
    QObject::connect(&model, ended, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return !model.isLoading();
}

void scrollTo(QWidget &view, QWidget *target)
{
    // After the state view that just changed has been laid out.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    auto *page = view.findChild<QScrollArea *>();
    if (!target) {
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        return;
    }
    // The top of the target at the top of the viewport.
    page->verticalScrollBar()->setValue(target->mapTo(page->widget(), QPoint()).y());
}

} // namespace

namespace AnalysisScreenshots {

bool factorAnalysis(ContentView &window, LocalExchange &exchange, const Shoot &shoot)
{
    auto *view = freshScreen<FactorAnalysisView>(window, "factorAnalysis");
    if (!view)
        return false;
    FactorAnalysisDataModel &model = *view->dataModel();
    model.updateSelectedSymbol(QString::fromUtf8(LocalExchange::Planted::kHistoryGaps));
    model.updateTimeFrame(QStringLiteral("4h"));
    model.updateSelectedFactors({QStringLiteral("成交量"), QStringLiteral("持仓量"), QStringLiteral("资金费率"),
                                 QStringLiteral("大户账户数多空比"), QStringLiteral("大户持仓量多空比"),
                                 QStringLiteral("波动率")});
    if (!shoot(QStringLiteral("factor-analysis-ready")))
        return false;

    LocalExchange::Fault held;
    held.silent = true;
    exchange.setFault(kKlines, held);
    view->analyzeButton()->click();
    scrollTo(*view, nullptr);
    if (!shoot(QStringLiteral("factor-analysis-loading")))
        return false;
    exchange.clearFaults();
    if (!waitFor(model, &FactorAnalysisDataModel::analysisEnded))
        return false;
    scrollTo(*view, view->headerSection());
    if (!shoot(QStringLiteral("factor-analysis-results")))
        return false;
    const QList<AnalysisResultCard *> &cards = view->factorResultsGrid()->cards();
    for (int first : {0, 2, 4}) {
        scrollTo(*view, cards.value(first));
        if (!shoot(QStringLiteral("factor-analysis-cards-%1").arg(first + 1)))
            return false;
    }
    scrollTo(*view, nullptr);
    if (!shoot(QStringLiteral("factor-analysis-results-bottom")))
        return false;

    LocalExchange::Fault failing;
    failing.status = 500;
    failing.body = LocalExchange::Fault::Body::ExchangeError;
    exchange.setFault("/futures/data/openInterestHist", failing);
    scrollTo(*view, view->analyzeButton());
    view->analyzeButton()->click();
    const bool failed = waitFor(model, &FactorAnalysisDataModel::analysisEnded);
    exchange.clearFaults();
    return failed && shoot(QStringLiteral("factor-analysis-error"));
}

} // namespace AnalysisScreenshots
