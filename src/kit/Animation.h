#pragma once

#include <QEasingCurve>
#include <QObject>

#include <functional>

class QWidget;

// One animated value, started with one call:
//
//     m_scale.start(m_scaleValue, 1.05, Motion::milliseconds(0.2), Motion::easeInOut(),
//                   [this](double scale) { m_scaleValue = scale; update(); });
//
// The value runs from `from` to `to` over `durationMs` along `curve`, and every frame hands
// it to the step callback. With a Repeat it runs for ever, optionally there and back, after
// an optional start delay. When its parent is a widget it ticks only while that widget is
// on screen: a run pauses while the widget is hidden and goes on when it is shown again; a
// repeating run started while hidden waits to be shown, and a single run started while hidden
// jumps to its end. All runs at one frame rate share one timer, so any number of them costs
// one wake-up per frame. Main thread, owned by its parent.
class Animation : public QObject
{
    Q_OBJECT

public:
    struct Repeat
    {
        bool endless = false;
        // Each cycle runs the curve forwards and then backwards, so a cycle is twice as long.
        bool autoreverses = false;
        // Time at `from` before the first cycle; only offsets the start.
        int delayMs = 0;
    };

    // Everything that decides the value at a given time; `valueAt` reads only this.
    struct Timing
    {
        double from = 0;
        double to = 1;
        int durationMs = 0;
        QEasingCurve curve;
        Repeat repeat;

        // The value `elapsedMs` after the start (loops counted in, delay included).
        double valueAt(qint64 elapsedMs) const;
        // Length of one cycle: the duration, twice over when it reverses.
        int cycleMs() const { return repeat.autoreverses ? 2 * durationMs : durationMs; }
        // Where a single run ends: `to`, or back at `from` when it reverses.
        double endValue() const { return repeat.autoreverses ? from : to; }
        // How long a single run lasts, delay included.
        qint64 totalMs() const { return qint64(repeat.delayMs) + cycleMs(); }
    };

    using Step = std::function<void(double value)>;

    // While one lives, every Animation of the process runs on a clock that moves only when
    // step() is called, so a test or a benchmark sees the same frames on any machine. Main
    // thread; one at a time.
    class SteppedClock
    {
    public:
        SteppedClock();
        ~SteppedClock();
        SteppedClock(const SteppedClock &) = delete;
        SteppedClock &operator=(const SteppedClock &) = delete;

        // Moves the time on and ticks every running animation once.
        void step(int milliseconds);
    };

    // Frames a second of the display's own refresh, the default.
    static constexpr int kDisplayRate = 60;

    explicit Animation(QObject *parent);
    ~Animation() override;

    // Starts a run, replacing the one before (whose last value stays where it was).
    void start(double from, double to, int durationMs, const QEasingCurve &curve, Step step, Repeat repeat);
    // A single run.
    void start(double from, double to, int durationMs, const QEasingCurve &curve, Step step);
    // Stops the run where it is; the value stays as last stepped.
    void stopHere();
    // Moves the run to `elapsedMs` after its start and steps that value now, without waiting
    // for the clock (a single run that reaches its end ends there).
    void seek(qint64 elapsedMs);

    // Frames a second for this animation's runs, for values that need no more to look smooth;
    // takes effect from the next start.
    void setFrameRate(int framesPerSecond);

    double value() const { return m_value; }
    const Timing &timing() const { return m_timing; }
    // True from start() until the run ends or is stopped, also while waiting to be shown.
    bool isActive() const { return m_active; }
    // True while the value is actually moving.
    bool isRunning() const { return m_running; }

signals:
    // A single run has reached its end (not sent when it is stopped or replaced).
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class AnimationClock;

    void run();
    void pause();
    void tick(qint64 now);
    void finish();
    void apply(double value);
    qint64 elapsed(qint64 now) const;

    QWidget *m_owner;
    Timing m_timing;
    Step m_step;
    double m_value = 0;
    int m_frameRate = kDisplayRate;
    bool m_active = false;
    bool m_running = false;
    qint64 m_elapsedBefore = 0; // run time before the current stretch on screen
    qint64 m_runningSince = 0;  // clock time the current stretch began
};
