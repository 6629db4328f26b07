/*
 * Wraps an endless run of the kit's Animation clock and republishes its values as valueChanged,
 * emitting only when the value actually changes.
 */
#include "RepeatingAnimation.h"

#include <QWidget>

RepeatingAnimation::RepeatingAnimation(QWidget *owner, double from, double to, int durationMs, QEasingCurve curve,
                                       bool autoreverses)
    : QObject(owner), m_clock(new Animation(owner)), m_from(from), m_to(to), m_durationMs(durationMs),
      m_curve(std::move(curve)), m_autoreverses(autoreverses), m_value(from)
{
}

void RepeatingAnimation::start()
{
    // A second start while active is ignored, so the run is not restarted.
    if (isStarted())
        return;
    m_clock->start(m_from, m_to, m_durationMs, m_curve,
                   [this](double value) {
                       if (value == m_value)
                           return;
                       m_value = value;
                       emit valueChanged(value);
                   },
                   Animation::Repeat{.endless = true, .autoreverses = m_autoreverses});
}

void RepeatingAnimation::stop()
{
    m_clock->stopHere();
    // Emits the reset only if the value had moved away from m_from.
    if (m_value != m_from) {
        m_value = m_from;
        emit valueChanged(m_value);
    }
}
