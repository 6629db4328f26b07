// The analysis tabs from published results to cards on screen: six factor cards over 200
// klines, the MACD and StochRSI cards over 500. The model's analysis runs against the local
// exchange (not timed); the time runs from the model's end of the analysis to the cards on
// screen and the window painted. Each run alternates between two contracts, so the screen
// always has new results to show.
//   AllCharts: a window tall enough for every card, so every chart is made and painted.
//   Window: the app's content area (920 x 820); the page keeps its place, so the new cards
//   appear below the start button and their charts wait until they are scrolled into view.
// heap_mb is what the shown cards hold with every chart made (the heap grown from the
// published results to the cards on screen, on a screen that showed nothing before).
#include "SilencedStdout.h"
#include "app/VantorelApp.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "kit/analysis/AnalysisResultCard.h"
#include "kit/analysis/AnalysisResultsGrid.h"
#include "kit/charts/ChartSlot.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/factor_analysis/FactorAnalysisView.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisDataModel.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisView.h"
#include "support/LocalExchange.h"

#include <QApplication>
#include <QEventLoop>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr QSize kTallWindow(920, 4200);
constexpr QSize kAppWindow(920, 820);

// The client of the local exchange the screens' models ask.
std::shared_ptr<BinanceAPI> g_client;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// A screen with a model of its own in a window of its own, shown.
template <typename View, typename Model>
struct Window
{
    explicit Window(QSize size)
    {
        typename Model::Options options;
        options.client = g_client;
        view = new View(vantorel::makeModel<Model>(std::move(options)));
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        frame.resize(size);
        frame.show();
        QCoreApplication::processEvents();
    }

    QWidget frame;
    View *view;
};

// The cards shown, each with its chart made when `withCharts` (cards without a chart count
// as done).
bool cardsShown(const AnalysisResultsGrid *grid, size_t expected, bool withCharts)
{
    if (!grid || size_t(grid->cards().size()) != expected || !grid->isVisible())
        return false;
    for (const AnalysisResultCard *card : grid->cards()) {
        const auto *slot = qobject_cast<const ChartSlot *>(card->chart());
        if (withCharts && slot && !slot->isBuilt())
            return false;
    }
    return true;
}

// Runs the model's analysis to its end (not timed), then the event loop until the cards are
// shown and the window painted; the seconds from the end of the analysis to then, and the
// heap grown meanwhile.
template <typename View, typename Model, typename Ended, typename Grid>
std::pair<double, double> showResults(Window<View, Model> &window, Model &model, void (Model::*start)(), Ended ended,
                                      Grid grid, size_t cards, bool withCharts)
{
    std::chrono::steady_clock::time_point begin;
    size_t heapBefore = 0;
    QEventLoop loop;
    QObject::connect(&model, ended, &loop, [&] {
        heapBefore = heapInUse();
        begin = std::chrono::steady_clock::now();
        loop.quit();
    });
    (model.*start)();
    loop.exec();
    while (!cardsShown(grid(*window.view), cards, withCharts))
        QCoreApplication::processEvents();
    // The window's paint, if it is still to come.
    QCoreApplication::sendPostedEvents(&window.frame, QEvent::UpdateRequest);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return {seconds, (double(heapInUse()) - double(heapBefore)) / (1024.0 * 1024.0)};
}

// Runs the benchmark's iterations over one screen; `choose` sets the model up, `alternate`
// switches it to the other contract.
template <typename View, typename Model, typename Ended, typename Grid, typename Alternate>
void measure(benchmark::State &state, void (Model::*start)(), Ended ended, Grid grid, size_t cards,
             const std::function<void(Model &)> &choose, Alternate alternate)
{
    const bool allCharts = state.range(0) == 1;
    const SilencedStdout silenced;
    Window<View, Model> window(allCharts ? kTallWindow : kAppWindow);
    Model &model = *window.view->dataModel();
    choose(model);
    // The first run fills a screen that showed nothing: what the cards hold.
    const double heap = showResults(window, model, start, ended, grid, cards, allCharts).second;
    bool other = true;
    for (auto _ : state) {
        alternate(model, other);
        other = !other;
        state.SetIterationTime(showResults(window, model, start, ended, grid, cards, allCharts).first);
    }
    if (allCharts)
        state.counters["heap_mb"] = heap;
    state.counters["rows"] = double(model.historicalData().size());
    state.SetLabel(allCharts ? "AllCharts" : "Window");
}

void BM_FactorCardsShown(benchmark::State &state)
{
    const QSet<QString> factors{QStringLiteral("成交量"),           QStringLiteral("持仓量"),
                                QStringLiteral("资金费率"),         QStringLiteral("大户账户数多空比"),
                                QStringLiteral("大户持仓量多空比"), QStringLiteral("波动率")};
    const QString gaps = QString::fromUtf8(LocalExchange::Planted::kHistoryGaps);
    measure<FactorAnalysisView, FactorAnalysisDataModel>(
        state, &FactorAnalysisDataModel::performFactorAnalysis, &FactorAnalysisDataModel::analysisEnded,
        [](const FactorAnalysisView &view) { return view.factorResultsGrid(); }, factors.size(),
        [&](FactorAnalysisDataModel &model) {
            model.updateTimeFrame(QStringLiteral("4h"));
            model.updateSelectedFactors(factors);
            model.updateSelectedSymbol(gaps);
        },
        [&](FactorAnalysisDataModel &model, bool other) {
            model.updateSelectedSymbol(other ? QStringLiteral("BTCUSDT") : gaps);
        });
}
BENCHMARK(BM_FactorCardsShown)->Arg(1)->Arg(0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_IndicatorCardsShown(benchmark::State &state)
{
    const QSet<QString> both{QStringLiteral("MACD"), QStringLiteral("StochRSI")};
    measure<QuantitativeAnalysisView, QuantitativeAnalysisDataModel>(
        state, &QuantitativeAnalysisDataModel::performQuantitativeAnalysis,
        &QuantitativeAnalysisDataModel::analysisEnded,
        [](const QuantitativeAnalysisView &view) { return view.technicalResultsGrid(); }, both.size(),
        [&](QuantitativeAnalysisDataModel &model) { model.updateSelectedIndicators(both); },
        [](QuantitativeAnalysisDataModel &model, bool other) {
            model.updateSelectedSymbol(other ? QStringLiteral("ETHUSDT") : QStringLiteral("BTCUSDT"));
        });
}
BENCHMARK(BM_IndicatorCardsShown)->Arg(1)->Arg(0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outlives the application object, whose end joins every request thread.
    const UrlSessionScope session;
    QApplication app(argc, argv);
    // The program's own style, palette and fonts, as the window draws with them.
    VantorelApp::setUpApplication();
    // Never destroyed: the client's request threads keep their connections open to the end.
    auto *exchange = new LocalExchange();
    g_client = std::make_shared<BinanceAPI>(exchange->baseURL());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
