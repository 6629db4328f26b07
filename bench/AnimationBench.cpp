// What the animated widgets cost, offscreen. The CPU times are the whole process's (Qt's
// painting helper threads included); the local exchange runs in a child process, as a server
// elsewhere would, so its threads' work is not counted.
// Frames: each widget is shown in a small window painted like its place in the app.
// - The radar's animations are stepped 16 ms at a time by a clock of the benchmark's own, each
//   step followed by the repaint it asks for: CPU time per step (goal: under 0.5 ms).
// - The connection card and the compact status view run on the real clock; one frame is one
//   repaint of their window, and the CPU time per frame includes what the process does
//   between two repaints. `fps` counts the repaints per second of wall time.
// Counters: `paints` (paint events per frame) and `kpx` (thousands of pixels repainted per
// frame).
// Window: the application's window for 10 s of wall time, while the market overview's radar
// turns and while it is idle with results shown; `coreShare` is the CPU time over the wall
// time in percent of one core (goals: under 5 and under 1).
//
//   build/bench/bench/animation_bench [--benchmark_filter=Frames]
#include "SilencedStdout.h"
#include "app/ConnectionStatusView.h"
#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/ModernConnectionStatusView.h"
#include "app/VantorelApp.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"
#include "kit/DesignSystem.h"
#include "kit/RadarScanningView.h"
#include "runtime/ConnectionMonitor.h"
#include "runtime/ModelTask.h"
#include "runtime/SnapshotCache.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "screens/market_overview/MarketOverviewView.h"
#include "support/LocalExchange.h"
#include "support/SteppedAnimationClock.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace DesignSystem;

namespace {

const std::string kPing = "/fapi/v1/ping";
const std::string kTickers = "/fapi/v1/ticker/24hr";
constexpr int kFrameMs = 16;
constexpr int kSteppedFrames = 600;
constexpr int kRealTimeFrames = 60;

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The local exchange in a child process, forked before this process starts any thread. It
// takes one command a line ("hold PATH": never answer PATH until cleared; "clear") and
// answers each with a line once it is in force.
class ExchangeProcess
{
public:
    ExchangeProcess()
    {
        int commands[2];
        int answers[2];
        if (pipe(commands) != 0 || pipe(answers) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        m_child = fork();
        if (m_child == 0) {
            close(commands[1]);
            close(answers[0]);
            serve(fdopen(commands[0], "r"), fdopen(answers[1], "w"));
        }
        close(commands[0]);
        close(answers[1]);
        m_commands = fdopen(commands[1], "w");
        m_answers = fdopen(answers[0], "r");
        m_baseURL = readLine();
    }

    ~ExchangeProcess()
    {
        std::fclose(m_commands);
        std::fclose(m_answers);
        waitpid(m_child, nullptr, 0);
    }

    ExchangeProcess(const ExchangeProcess &) = delete;
    ExchangeProcess &operator=(const ExchangeProcess &) = delete;

    const std::string &baseURL() const { return m_baseURL; }
    void hold(const std::string &path) { send("hold " + path); }
    void clear() { send("clear"); }

private:
    [[noreturn]] static void serve(FILE *commands, FILE *answers)
    {
        {
            LocalExchange exchange;
            std::fprintf(answers, "%s\n", exchange.baseURL().c_str());
            std::fflush(answers);
            char line[512];
            while (std::fgets(line, sizeof line, commands)) {
                std::string command(line);
                command.erase(command.find_last_not_of('\n') + 1);
                if (command.rfind("hold ", 0) == 0) {
                    LocalExchange::Fault silent;
                    silent.silent = true;
                    exchange.setFault(command.substr(5), silent);
                } else {
                    exchange.clearFaults();
                }
                std::fprintf(answers, "ok\n");
                std::fflush(answers);
            }
            exchange.clearFaults();
        }
        _exit(0);
    }

    void send(const std::string &command)
    {
        std::fprintf(m_commands, "%s\n", command.c_str());
        std::fflush(m_commands);
        readLine();
    }

    std::string readLine()
    {
        char line[512] = {};
        if (!std::fgets(line, sizeof line, m_answers)) {
            std::fprintf(stderr, "the exchange process stopped\n");
            std::exit(1);
        }
        std::string text(line);
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }

    pid_t m_child = -1;
    FILE *m_commands = nullptr;
    FILE *m_answers = nullptr;
    std::string m_baseURL;
};

ExchangeProcess *g_exchange = nullptr;

// Counts the paint events of the widgets it watches and the pixels they repaint; the
// repaints of the window itself are the frames.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
        for (QWidget *child : window->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    void reset() { paints = pixels = frames = 0; }
    int64_t paints = 0;
    int64_t pixels = 0;
    int64_t frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (watched == m_window)
                ++frames;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                pixels += int64_t(rect.width()) * rect.height();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

// A window painted like the place the widget lives in: the screen's background, or the
// sidebar's surface with its wash.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(bool sidebar) : m_sidebar(sidebar) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!m_sidebar) {
            painter.fillRect(rect(), Colors::background());
            return;
        }
        painter.fillRect(rect(), Colors::surface());
        QLinearGradient wash(0, 0, 0, height());
        wash.setColorAt(0, Colors::withOpacity(Colors::primary(), 0.05));
        wash.setColorAt(1, QColor(Qt::transparent));
        painter.fillRect(rect(), wash);
    }

private:
    bool m_sidebar;
};

std::shared_ptr<ConnectionMonitor> makeMonitor()
{
    ConnectionMonitor::Options options;
    options.client = std::make_shared<BinanceAPI>(g_exchange->baseURL());
    options.checkInterval = std::chrono::hours(1);
    return vantorel::makeModel<ConnectionMonitor>(options);
}

// Sleeps in the event loop until `condition` holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

void reportFrames(benchmark::State &state, const PaintCounter &counter, double frames)
{
    state.counters["paints"] = double(counter.paints) / frames;
    state.counters["kpx"] = double(counter.pixels) / frames / 1000.0;
}

// Steps the clock once per benchmark iteration and lets the window repaint what changed.
void runSteppedFrames(benchmark::State &state, QWidget &window)
{
    PaintCounter counter(&window);
    SteppedAnimationClock clock;
    // Settles the first full paint and the animations' start outside the measurement.
    for (int i = 0; i < 3; ++i) {
        clock.step(kFrameMs);
        QCoreApplication::processEvents();
    }
    counter.reset();
    for (auto _ : state) {
        clock.step(kFrameMs);
        QCoreApplication::processEvents();
    }
    reportFrames(state, counter, double(state.iterations()));
}

// One benchmark iteration per repaint of the window, on the real clock.
void runRealTimeFrames(benchmark::State &state, QWidget &window)
{
    PaintCounter counter(&window);
    waitFor([&] { return counter.frames >= 3; });
    counter.reset();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int64_t before = counter.frames;
        if (!waitFor([&] { return counter.frames > before; }, 5000)) {
            state.SkipWithError("the window stopped repainting");
            return;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    reportFrames(state, counter, double(counter.frames));
    state.counters["fps"] = double(counter.frames) / seconds;
}

void BM_FramesRadar(benchmark::State &state)
{
    Backdrop window(false);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new RadarScanningView, 0, Qt::AlignCenter);
    window.resize(600, 500);
    window.show();
    runSteppedFrames(state, window);
}
BENCHMARK(BM_FramesRadar)->Iterations(kSteppedFrames)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A status view in the sidebar's place while the monitor is connected or during its first
// check, whose answer is held back for as long as the view is measured.
template <typename View>
void statusFrames(benchmark::State &state, bool checking, QSize size)
{
    const SilencedStdout silenced;
    if (checking)
        g_exchange->hold(kPing);
    std::shared_ptr<ConnectionMonitor> monitor = makeMonitor();
    if (!checking && !waitFor([&] { return monitor->status() == ConnectionStatus::connected; })) {
        state.SkipWithError("the ping was not answered");
        return;
    }
    {
        Backdrop window(true);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(new View(monitor.get()));
        window.resize(size);
        window.show();
        runRealTimeFrames(state, window);
    }
    g_exchange->clear();
    waitFor([&] { return monitor->status() != ConnectionStatus::checking; });
}

void BM_FramesConnectionCard(benchmark::State &state)
{
    statusFrames<ModernConnectionStatusView>(state, false, {280, 140});
}
BENCHMARK(BM_FramesConnectionCard)
    ->Iterations(kRealTimeFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FramesConnectionCardChecking(benchmark::State &state)
{
    statusFrames<ModernConnectionStatusView>(state, true, {280, 140});
}
BENCHMARK(BM_FramesConnectionCardChecking)
    ->Iterations(kRealTimeFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FramesCompactStatusChecking(benchmark::State &state)
{
    statusFrames<ConnectionStatusView>(state, true, {120, 60});
}
BENCHMARK(BM_FramesCompactStatusChecking)
    ->Iterations(kRealTimeFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// The application's window for 10 s of wall time; the CPU share of the whole process.
void measureWindow(benchmark::State &state, bool radar)
{
    const SilencedStdout silenced;
    DataManager::Options options;
    options.client = std::make_shared<BinanceAPI>(g_exchange->baseURL());
    VantorelApp app(std::move(options));
    ContentView *window = app.openWindow();
    window->show();
    ConnectionMonitor &monitor = *app.dataManager().connectionMonitor();
    if (!waitFor([&] { return monitor.status() == ConnectionStatus::connected; })) {
        state.SkipWithError("the ping was not answered");
        return;
    }
    auto *overview = qobject_cast<MarketOverviewView *>(window->currentScreen());
    if (!overview) {
        state.SkipWithError("the market overview is not shown");
        return;
    }
    MarketOverviewDataModel &model = *overview->marketDataModel();
    // For the radar, the ticker reply is held back for as long as the window is measured.
    if (radar)
        g_exchange->hold(kTickers);
    model.fetchMarketData();
    const auto wanted = radar ? MarketOverviewView::State::scanning : MarketOverviewView::State::results;
    if (!waitFor([&] { return overview->state() == wanted && (radar || !model.isRefreshRunning()); })) {
        state.SkipWithError("the market overview did not reach the measured state");
        return;
    }
    PaintCounter counter(window);
    // Lets the screen's fade-in and the first paints pass.
    waitFor([] { return false; }, 1000);
    counter.reset();
    double share = 0;
    double seconds = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        share = (processCpuSeconds() - cpuBefore) / seconds * 100.0;
    }
    state.counters["coreShare"] = share;
    state.counters["paintsPerSecond"] = double(counter.paints) / seconds;
    state.counters["kpxPerSecond"] = double(counter.pixels) / seconds / 1000.0;
    g_exchange->clear();
    waitFor([&] { return !model.isRefreshRunning() && monitor.status() != ConnectionStatus::checking; });
}

void BM_WindowRadar(benchmark::State &state)
{
    measureWindow(state, true);
}
BENCHMARK(BM_WindowRadar)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_WindowIdleWithResults(benchmark::State &state)
{
    measureWindow(state, false);
}
BENCHMARK(BM_WindowIdleWithResults)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: the child process forks from this one.
    ExchangeProcess exchange;
    g_exchange = &exchange;
    // Offscreen unless told otherwise (e.g. QT_QPA_PLATFORM=xcb under a virtual display).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    {
        // Outlives the application object, whose end joins every request thread.
        const UrlSessionScope session;
        QApplication application(argc, argv);
        // The market overview saves its snapshot: preferences live in a folder of this run, so
        // a snapshot of an earlier run never replaces the radar and none is left behind.
        QTemporaryDir preferences;
        vantorel::SnapshotStore::setFolder(preferences.path());
        VantorelApp::setUpApplication();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    g_exchange = nullptr;
    return 0;
}
