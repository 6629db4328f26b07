#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>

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
// jumps to its end. Main thread, owned by its parent.
class Animation : public QAbstractAnimation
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
    };

    using Step = std::function<void(double value)>;

    explicit Animation(QObject *parent);

    // Starts a run, replacing the one before (whose last value stays where it was).
    void start(double from, double to, int durationMs, const QEasingCurve &curve, Step step, Repeat repeat);
    // A single run.
    void start(double from, double to, int durationMs, const QEasingCurve &curve, Step step);
    // Stops the run where it is; the value stays as last stepped.
    void stopHere();

    double value() const { return m_value; }
    const Timing &timing() const { return m_timing; }
    // True from start() until the run ends or is stopped, also while waiting to be shown.
    bool isActive() const { return m_active; }
    // True while the value is actually moving.
    bool isRunning() const { return state() == QAbstractAnimation::Running; }

    int duration() const override;

protected:
    void updateCurrentTime(int currentTime) override;
    void updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(bool shown);
    void apply(double value);

    QWidget *m_owner;
    Timing m_timing;
    Step m_step;
    double m_value = 0;
    bool m_active = false;
};
