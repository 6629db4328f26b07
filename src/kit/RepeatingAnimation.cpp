#include "RepeatingAnimation.h"

#include <QEvent>
#include <QWidget>

RepeatingAnimation::RepeatingAnimation(QWidget *owner, double from, double to, int durationMs,
                                       QEasingCurve curve, bool autoreverses)
    : QObject(owner), m_owner(owner), m_curve(std::move(curve)), m_from(from), m_to(to), m_value(from),
      m_autoreverses(autoreverses)
{
    // One linear clock per cycle; the curve and the reversal are applied to its progress, so a
    // reversing cycle runs the curve forwards and then backwards, as the platform's does.
    m_clock.setStartValue(0.0);
    m_clock.setEndValue(1.0);
    m_clock.setDuration(autoreverses ? durationMs * 2 : durationMs);
    m_clock.setLoopCount(-1);
    connect(&m_clock, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &progress) { applyProgress(progress.toDouble()); });
    owner->installEventFilter(this);
}

void RepeatingAnimation::start()
{
    if (m_started)
        return;
    m_started = true;
    follow(m_owner->isVisible());
}

void RepeatingAnimation::stop()
{
    m_started = false;
    m_clock.stop();
    if (m_value != m_from) {
        m_value = m_from;
        emit valueChanged(m_value);
    }
}

bool RepeatingAnimation::isRunning() const
{
    return m_clock.state() == QAbstractAnimation::Running;
}

bool RepeatingAnimation::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised window hides its widgets with a spontaneous event while they stay "visible".
    if (watched == m_owner && event->type() == QEvent::Show)
        follow(true);
    else if (watched == m_owner && event->type() == QEvent::Hide)
        follow(false);
    return QObject::eventFilter(watched, event);
}

void RepeatingAnimation::follow(bool shown)
{
    const bool shouldRun = m_started && shown;
    if (!shouldRun) {
        if (m_clock.state() == QAbstractAnimation::Running)
            m_clock.pause();
        return;
    }
    if (m_clock.state() == QAbstractAnimation::Paused)
        m_clock.resume();
    else if (m_clock.state() == QAbstractAnimation::Stopped)
        m_clock.start();
}

void RepeatingAnimation::applyProgress(double progress)
{
    double phase = progress;
    if (m_autoreverses)
        phase = progress < 0.5 ? progress * 2.0 : 2.0 - progress * 2.0;
    m_value = m_from + (m_to - m_from) * m_curve.valueForProgress(phase);
    emit valueChanged(m_value);
}
