// Cost of the analysis cards' charts, drawn offscreen at card size: the six factor charts over
// 200 rows, and the two indicator charts (MACD lines over its histogram with the legend, and
// the StochRSI line) over 500 rows. "Build" makes the widgets from ready marks and lays them
// out, "BuildAndRender" also paints them once into an image, "Repaint" paints built charts
// again. heap_kb is what one set of charts holds while it lives.

#include "ChartSamples.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

constexpr QSize kCardChart(560, 120);
constexpr int kCardWidth = 560;
constexpr int kFactorRows = 200;
constexpr int kIndicatorRows = 500;

using Builder = std::unique_ptr<QWidget> (*)();

// A column of charts as the cards would hold them, laid out but not shown.
std::unique_ptr<QWidget> column(const QList<QWidget *> &charts)
{
    auto page = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(page.get());
    for (QWidget *chart : charts)
        layout->addWidget(chart);
    page->resize(kCardWidth, page->sizeHint().height());
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->show();
    QCoreApplication::sendPostedEvents();
    return page;
}

std::unique_ptr<QWidget> factorCharts()
{
    static const QList<ChartSpec> specs = ChartSamples::factorCharts(kFactorRows);
    QList<QWidget *> charts;
    for (const ChartSpec &spec : specs) {
        auto *chart = new TimeSeriesChart(spec);
        chart->setFixedSize(kCardChart);
        charts.append(chart);
    }
    return column(charts);
}

std::unique_ptr<QWidget> indicatorCharts()
{
    static const ChartSamples::MacdCharts macd = ChartSamples::macdCharts(kIndicatorRows);
    static const ChartSpec standard = ChartSamples::standardIndicatorChart(kIndicatorRows);
    auto *line = new TimeSeriesChart(standard);
    line->setFixedSize(kCardChart);
    return column({ChartSamples::macdChart(macd), line});
}

// Paints the column into an image; false when nothing but the page showed.
bool render(QWidget &page, QImage &image)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    page.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image.pixel(kCardWidth / 2, kCardChart.height() / 2) != 0;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void reportHeap(benchmark::State &state, Builder build)
{
    const size_t before = heapInUse();
    const std::unique_ptr<QWidget> page = build();
    state.counters["heap_kb"] = double(heapInUse() - before) / 1024;
}

void buildOnly(benchmark::State &state, Builder build)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> page = build();
        benchmark::DoNotOptimize(page.get());
    }
    reportHeap(state, build);
}

void buildAndRender(benchmark::State &state, Builder build)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> page = build();
        QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
        if (!render(*page, image)) {
            state.SkipWithError("the charts drew nothing");
            return;
        }
    }
}

void repaint(benchmark::State &state, Builder build)
{
    const std::unique_ptr<QWidget> page = build();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        if (!render(*page, image)) {
            state.SkipWithError("the charts drew nothing");
            return;
        }
}

void BM_FactorCharts_Build(benchmark::State &state)
{
    buildOnly(state, factorCharts);
}
void BM_FactorCharts_BuildAndRender(benchmark::State &state)
{
    buildAndRender(state, factorCharts);
}
void BM_FactorCharts_Repaint(benchmark::State &state)
{
    repaint(state, factorCharts);
}
void BM_IndicatorCharts_Build(benchmark::State &state)
{
    buildOnly(state, indicatorCharts);
}
void BM_IndicatorCharts_BuildAndRender(benchmark::State &state)
{
    buildAndRender(state, indicatorCharts);
}
void BM_IndicatorCharts_Repaint(benchmark::State &state)
{
    repaint(state, indicatorCharts);
}

BENCHMARK(BM_FactorCharts_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactorCharts_BuildAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactorCharts_Repaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicatorCharts_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicatorCharts_BuildAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicatorCharts_Repaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
