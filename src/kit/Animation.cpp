#include "Animation.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The shared frame timer of every running Animation at one frame rate: one wake-up per frame
// however many values move, and none while nothing does. Main thread.
class AnimationClock
{
public:
    static AnimationClock &at(int framesPerSecond)
    {
        std::unique_ptr<AnimationClock> &clock = clocks()[framesPerSecond];
        if (!clock)
            clock.reset(new AnimationClock(framesPerSecond));
        return *clock;
    }

    static qint64 now()
    {
        if (const std::optional<qint64> &stepped = steppedTime())
            return *stepped;
        static QElapsedTimer since = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return since.elapsed();
    }

    // The time of a stepped clock while one is installed.
    static std::optional<qint64> &steppedTime()
    {
        static std::optional<qint64> time;
        return time;
    }

    // Every running animation of every frame rate, once, at the current time.
    static void tickAll()
    {
        for (auto &[rate, clock] : clocks())
            clock->tickRunning();
    }

    void add(Animation *animation)
    {
        m_animations.push_back(animation);
        if (!m_timer.isActive())
            m_timer.start();
    }

    void remove(Animation *animation)
    {
        std::erase(m_animations, animation);
        if (m_animations.empty())
            m_timer.stop();
    }

private:
    static std::map<int, std::unique_ptr<AnimationClock>> &clocks()
    {
        static std::map<int, std::unique_ptr<AnimationClock>> all;
        return all;
    }

    explicit AnimationClock(int framesPerSecond)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1000 / std::max(1, framesPerSecond));
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A stepped clock moves only when it is stepped.
            if (!steppedTime())
                tickRunning();
        });
    }

    void tickRunning()
    {
        // A step may start or stop runs; each one running at this moment ticks once.
        const qint64 time = now();
        const std::vector<Animation *> ticking = m_animations;
        for (Animation *animation : ticking) {
            if (std::find(m_animations.begin(), m_animations.end(), animation) != m_animations.end())
                animation->tick(time);
        }
    }

    QTimer m_timer;
    std::vector<Animation *> m_animations;
};

Animation::SteppedClock::SteppedClock()
{
    AnimationClock::steppedTime() = AnimationClock::now();
}

Animation::SteppedClock::~SteppedClock()
{
    AnimationClock::steppedTime().reset();
}

void Animation::SteppedClock::step(int milliseconds)
{
    *AnimationClock::steppedTime() += milliseconds;
    AnimationClock::tickAll();
}

double Animation::Timing::valueAt(qint64 elapsedMs) const
{
    if (durationMs <= 0)
        return repeat.endless ? to : endValue();
    const qint64 sinceStart = elapsedMs - repeat.delayMs;
    if (sinceStart < 0)
        return from;
    const qint64 cycle = cycleMs();
    if (!repeat.endless && sinceStart >= cycle)
        return endValue();
    double phase = double(sinceStart % cycle) / double(durationMs);
    if (phase > 1.0)
        phase = 2.0 - phase;
    return from + (to - from) * curve.valueForProgress(phase);
}

Animation::Animation(QObject *parent) : QObject(parent), m_owner(qobject_cast<QWidget *>(parent))
{
    if (m_owner)
        m_owner->installEventFilter(this);
}

Animation::~Animation()
{
    if (m_running)
        AnimationClock::at(m_frameRate).remove(this);
}

void Animation::start(double from, double to, int durationMs, const QEasingCurve &curve, Step step, Repeat repeat)
{
    stopHere();
    m_timing = Timing{from, to, durationMs, curve, repeat};
    m_step = std::move(step);
    m_elapsedBefore = 0;
    const bool shown = !m_owner || m_owner->isVisible();
    if (durationMs <= 0 || (!shown && !repeat.endless)) {
        // Nothing to see move: the value stands at once where the run would end.
        apply(m_timing.valueAt(m_timing.totalMs()));
        return;
    }
    m_active = true;
    // The first value at once, so a run waiting to be shown stands at its start.
    apply(m_timing.valueAt(0));
    if (shown)
        run();
}

void Animation::start(double from, double to, int durationMs, const QEasingCurve &curve, Step step)
{
    start(from, to, durationMs, curve, std::move(step), Repeat{});
}

void Animation::stopHere()
{
    pause();
    m_active = false;
}

void Animation::seek(qint64 elapsedMs)
{
    if (!m_active)
        return;
    m_elapsedBefore = elapsedMs;
    m_runningSince = AnimationClock::now();
    if (!m_timing.repeat.endless && elapsedMs >= m_timing.totalMs()) {
        finish();
        return;
    }
    apply(m_timing.valueAt(elapsedMs));
}

void Animation::setFrameRate(int framesPerSecond)
{
    if (m_running)
        return;
    m_frameRate = std::max(1, framesPerSecond);
}

bool Animation::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised window hides its widgets with a spontaneous event while they stay "visible".
    // Pausing calls no step, so a widget being destroyed is never called back.
    if (watched == m_owner && event->type() == QEvent::Show && m_active)
        run();
    else if (watched == m_owner && event->type() == QEvent::Hide)
        pause();
    return QObject::eventFilter(watched, event);
}

void Animation::run()
{
    if (m_running)
        return;
    m_running = true;
    m_runningSince = AnimationClock::now();
    AnimationClock::at(m_frameRate).add(this);
}

void Animation::pause()
{
    if (!m_running)
        return;
    // Counted while still running, so the run goes on from here when shown again.
    m_elapsedBefore = elapsed(AnimationClock::now());
    m_running = false;
    AnimationClock::at(m_frameRate).remove(this);
}

qint64 Animation::elapsed(qint64 now) const
{
    return m_elapsedBefore + (m_running ? now - m_runningSince : 0);
}

void Animation::tick(qint64 now)
{
    const qint64 time = elapsed(now);
    if (!m_timing.repeat.endless && time >= m_timing.totalMs()) {
        finish();
        return;
    }
    apply(m_timing.valueAt(time));
}

void Animation::finish()
{
    stopHere();
    apply(m_timing.endValue());
    emit finished();
}

void Animation::apply(double value)
{
    m_value = value;
    if (m_step)
        m_step(value);
}
