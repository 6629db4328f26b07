// The kit's animated widgets, drawn in software as the offscreen platform draws them.
// Frames: one frame of each loading indicator (size 40) and of a progress ring sweep, moved
// on by one frame and painted at twice the pixel density into an image; `processCpuUs` is the
// process's CPU time per frame, helper threads included.
// Window: a window with one of each indicator moving (and a scan progress panel with its dots)
// runs its event loop for a fixed wall interval; `cpuShare` is the process's CPU time over that
// interval in percent of one core (goal: under 3). `idle` is the same window with nothing moving.
#include "kit/Animation.h"
#include "kit/DesignSystem.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/LoadingStyleView.h"
#include "kit/ProgressRingView.h"
#include "kit/ScanProgressView.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace {

using Style = LoadingIndicatorView::LoadingStyle;

constexpr int kFrameMs = 16;
constexpr int kFrames = 600;
constexpr int kWindowSeconds = 4;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Moves every run of `widget` to `elapsedMs`, as the animation clock would.
void advance(QWidget &widget, int elapsedMs)
{
    for (Animation *run : widget.findChildren<Animation *>())
        run->seek(elapsedMs);
}

// Draws one frame per iteration, the clock moved on by a frame each time (and wrapped at
// `periodMs`, so a single run keeps moving).
void drawFrames(benchmark::State &state, QWidget &widget, int periodMs = 0)
{
    widget.resize(widget.sizeHint());
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    int frame = 0;
    const double cpuBefore = cpuSeconds();
    for (auto _ : state) {
        ++frame;
        advance(widget, periodMs > 0 ? frame * kFrameMs % periodMs : frame * kFrameMs);
        image.fill(DesignSystem::Colors::clear());
        QPainter painter(&image);
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Qt's raster engine hands large blends to helper threads, which the benchmark's own CPU
    // column (this thread only) leaves out; the process's CPU time per frame counts them.
    state.counters["processCpuUs"] = (cpuSeconds() - cpuBefore) / frame * 1e6;
    state.counters["frames"] = double(frame);
}

void BM_IndicatorFrame(benchmark::State &state)
{
    LoadingIndicatorView indicator(Style(state.range(0)));
    // Started as it is on screen; the frames below move it instead of the clock.
    indicator.styleView()->setAnimating(true);
    drawFrames(state, indicator);
    state.SetLabel(QVariant::fromValue(indicator.style()).toString().toStdString());
}
BENCHMARK(BM_IndicatorFrame)
    ->DenseRange(int(Style::pulse), int(Style::wave))
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_ProgressRingSweepFrame(benchmark::State &state)
{
    ProgressRingView ring(0.0);
    ring.show();
    ring.setProgress(1.0);
    ring.hide();
    drawFrames(state, ring, 500);
}
BENCHMARK(BM_ProgressRingSweepFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The share of one core the process spends while `window` is shown for the interval.
double cpuShareWhileShown(QWidget &window)
{
    window.show();
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit); // let it settle into its frames
    loop.exec();
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(kWindowSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double share = (cpuSeconds() - cpuBefore) / wall * 100.0;
    window.hide();
    return share;
}

// The window's moving parts, as bits of the benchmark's argument.
enum Part { kPulse = 1, kRotate = 2, kDots = 4, kWave = 8, kPanel = 16, kAll = 31 };

void BM_WindowWithIndicators(benchmark::State &state)
{
    const int parts = int(state.range(0));
    QWidget window;
    window.resize(800, 200);
    auto *row = new QHBoxLayout(&window);
    std::string label;
    for (auto [part, style, name] : {std::tuple{kPulse, Style::pulse, "pulse"}, std::tuple{kRotate, Style::rotate, "rotate"},
                                    std::tuple{kDots, Style::dots, "dots"}, std::tuple{kWave, Style::wave, "wave"}}) {
        auto *indicator = new LoadingIndicatorView(style);
        indicator->setVisible(parts & part);
        row->addWidget(indicator);
        if (parts & part)
            label += std::string(label.empty() ? "" : "+") + name;
    }
    // A scan panel: its text and bar stand still, its dots move while it scans.
    auto *panel = new ScanProgressView(30, 120, parts & kPanel);
    panel->setFixedWidth(360);
    row->addWidget(panel);
    if (parts & kPanel)
        label += std::string(label.empty() ? "" : "+") + "scan panel";
    double share = 0;
    for (auto _ : state)
        share = cpuShareWhileShown(window);
    state.counters["cpuShare"] = share;
    state.SetLabel(label.empty() ? "idle" : label);
}
BENCHMARK(BM_WindowWithIndicators)
    ->Arg(kAll)
    ->Arg(0)
    ->Arg(kPulse)
    ->Arg(kRotate)
    ->Arg(kDots)
    ->Arg(kWave)
    ->Arg(kPanel)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
