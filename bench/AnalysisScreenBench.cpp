// The analysis tabs from published results to cards on screen (six factor cards over 200
// klines, the MACD and StochRSI cards over 500): the model's analysis runs against the local
// exchange (not timed); the time runs from the model's end of the analysis to the screen
// showing its cards with every chart made and the window painted.
// The window is tall enough for every card to be in view, so every chart is made. Each run
// alternates between two contracts, so the screen always has new results to show.
// heap_mb is what the shown cards hold (the heap grown from the published results to the
// cards on screen, on a screen that showed nothing before).
#include "SilencedStdout.h"
#include "app/VantorelApp.h"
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
#include <memory>

namespace {

constexpr QSize kTallWindow(920, 4200);

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// A screen in a window of its own, shown.
template <typename View>
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        frame.resize(kTallWindow);
        frame.show();
        QCoreApplication::processEvents();
    }

    QWidget frame;
    View *view = new View;
};

// Every card shown with its chart made (cards without a chart count as done).
bool cardsShown(const AnalysisResultsGrid *grid, size_t expected)
{
    if (!grid || size_t(grid->cards().size()) != expected || !grid->isVisible())
        return false;
    for (const AnalysisResultCard *card : grid->cards()) {
        const auto *slot = qobject_cast<const ChartSlot *>(card->chart());
        if (slot && !slot->isBuilt())
            return false;
    }
    return true;
}

// Runs the model's analysis to its end (not timed), then the event loop until every card is
// shown and the window painted; the seconds from the end of the analysis to then, and the
// heap grown meanwhile.
template <typename View, typename Model, typename Ended, typename Grid>
std::pair<double, double> showResults(Window<View> &window, Model &model, void (Model::*start)(), Ended ended,
                                      Grid grid, size_t cards)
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
    while (!cardsShown(grid(*window.view), cards))
        QCoreApplication::processEvents();
    // The window's paint, if it is still to come.
    QCoreApplication::sendPostedEvents(&window.frame, QEvent::UpdateRequest);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return {seconds, (double(heapInUse()) - double(heapBefore)) / (1024.0 * 1024.0)};
}

const QSet<QString> kAllFactors{QStringLiteral("成交量"),           QStringLiteral("持仓量"),
                                QStringLiteral("资金费率"),         QStringLiteral("大户账户数多空比"),
                                QStringLiteral("大户持仓量多空比"), QStringLiteral("波动率")};

void BM_FactorCardsShown(benchmark::State &state)
{
    const SilencedStdout silenced;
    Window<FactorAnalysisView> window;
    FactorAnalysisDataModel &model = *window.view->dataModel();
    model.updateTimeFrame(QStringLiteral("4h"));
    model.updateSelectedFactors(kAllFactors);
    const auto grid = [](const FactorAnalysisView &view) { return view.factorResultsGrid(); };
    const auto run = [&] {
        return showResults(window, model, &FactorAnalysisDataModel::performFactorAnalysis,
                           &FactorAnalysisDataModel::analysisEnded, grid, kAllFactors.size());
    };
    // The first run fills a screen that showed nothing: what the cards hold.
    model.updateSelectedSymbol(QString::fromUtf8(LocalExchange::Planted::kHistoryGaps));
    const double heap = run().second;
    bool other = true;
    for (auto _ : state) {
        model.updateSelectedSymbol(other ? QStringLiteral("BTCUSDT") : QString::fromUtf8(LocalExchange::Planted::kHistoryGaps));
        other = !other;
        state.SetIterationTime(run().first);
    }
    state.counters["heap_mb"] = heap;
    state.counters["rows"] = double(model.historicalData().size());
}
BENCHMARK(BM_FactorCardsShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_IndicatorCardsShown(benchmark::State &state)
{
    const SilencedStdout silenced;
    Window<QuantitativeAnalysisView> window;
    QuantitativeAnalysisDataModel &model = *window.view->dataModel();
    const QSet<QString> both{QStringLiteral("MACD"), QStringLiteral("StochRSI")};
    model.updateSelectedIndicators(both);
    const auto grid = [](const QuantitativeAnalysisView &view) { return view.technicalResultsGrid(); };
    const auto run = [&] {
        return showResults(window, model, &QuantitativeAnalysisDataModel::performQuantitativeAnalysis,
                           &QuantitativeAnalysisDataModel::analysisEnded, grid, both.size());
    };
    const double heap = run().second;
    bool other = true;
    for (auto _ : state) {
        model.updateSelectedSymbol(other ? QStringLiteral("ETHUSDT") : QStringLiteral("BTCUSDT"));
        other = !other;
        state.SetIterationTime(run().first);
    }
    state.counters["heap_mb"] = heap;
    state.counters["rows"] = double(model.historicalData().size());
}
BENCHMARK(BM_IndicatorCardsShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's own style, palette and fonts, as the window draws with them.
    VantorelApp::setUpApplication();
    // Never destroyed: the client's connection cache keeps its connections open to the end.
    auto *exchange = new LocalExchange();
    // Before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", exchange->baseURL().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
