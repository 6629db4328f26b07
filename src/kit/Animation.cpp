#include "Animation.h"

#include <QEvent>
#include <QWidget>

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

Animation::Animation(QObject *parent) : QAbstractAnimation(parent), m_owner(qobject_cast<QWidget *>(parent))
{
    if (m_owner)
        m_owner->installEventFilter(this);
}

void Animation::start(double from, double to, int durationMs, const QEasingCurve &curve, Step step, Repeat repeat)
{
    m_active = false;
    QAbstractAnimation::stop();
    m_timing = Timing{from, to, durationMs, curve, repeat};
    m_step = std::move(step);
    const bool shown = !m_owner || m_owner->isVisible();
    if (durationMs <= 0 || (!shown && !repeat.endless)) {
        // Nothing to see move: the value stands at once where the run would end.
        apply(m_timing.valueAt(qint64(repeat.delayMs) + m_timing.cycleMs()));
        return;
    }
    setLoopCount(repeat.endless ? -1 : 1);
    m_active = true;
    // The first value at once, so a run waiting to be shown stands at its start.
    apply(m_timing.valueAt(0));
    if (shown)
        QAbstractAnimation::start();
}

void Animation::start(double from, double to, int durationMs, const QEasingCurve &curve, Step step)
{
    start(from, to, durationMs, curve, std::move(step), Repeat{});
}

void Animation::stopHere()
{
    m_active = false;
    QAbstractAnimation::stop();
}

int Animation::duration() const
{
    // A repeating run loops over one cycle; its delay is counted in the first loop only.
    if (m_timing.repeat.endless)
        return m_timing.cycleMs();
    return m_timing.repeat.delayMs + m_timing.cycleMs();
}

void Animation::updateCurrentTime(int currentTime)
{
    if (!m_active)
        return;
    const qint64 elapsed = m_timing.repeat.endless ? qint64(currentLoop()) * duration() + currentTime : currentTime;
    apply(m_timing.valueAt(elapsed));
}

void Animation::updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    QAbstractAnimation::updateState(newState, oldState);
    if (newState == QAbstractAnimation::Stopped)
        m_active = false;
}

bool Animation::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised window hides its widgets with a spontaneous event while they stay "visible".
    if (watched == m_owner && event->type() == QEvent::Show)
        follow(true);
    else if (watched == m_owner && event->type() == QEvent::Hide)
        follow(false);
    return QAbstractAnimation::eventFilter(watched, event);
}

void Animation::follow(bool shown)
{
    if (!m_active)
        return;
    if (shown) {
        if (state() == QAbstractAnimation::Paused)
            resume();
        else if (state() == QAbstractAnimation::Stopped)
            QAbstractAnimation::start();
        return;
    }
    // Pausing calls no step, so a widget being destroyed is never called back.
    if (state() == QAbstractAnimation::Running)
        pause();
}

void Animation::apply(double value)
{
    m_value = value;
    if (m_step)
        m_step(value);
}
