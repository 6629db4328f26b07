#pragma once

#include "Animation.h"

#include <QEasingCurve>
#include <QObject>

class QWidget;

// A value that swings from `from` to `to` for ever (and back again when it reverses), started
// once its widget has come on screen and paused whenever the widget is hidden, so nothing
// animates off screen: a repeating run of the kit's Animation with a fixed timing. Lives on
// the main thread, owned by its widget.
class RepeatingAnimation : public QObject
{
    Q_OBJECT

public:
    RepeatingAnimation(QWidget *owner, double from, double to, int durationMs, QEasingCurve curve,
                       bool autoreverses);

    // Starts the animation now if the widget is visible, else as soon as it is shown.
    void start();
    // Stops it and returns the value to `from`.
    void stop();

    bool isStarted() const { return m_clock->isActive(); }
    // True while the value is actually moving (started and the widget visible).
    bool isRunning() const { return m_clock->isRunning(); }
    double value() const { return m_value; }

signals:
    void valueChanged(double value);

private:
    Animation *m_clock;
    double m_from;
    double m_to;
    int m_durationMs;
    QEasingCurve m_curve;
    bool m_autoreverses;
    double m_value;
};
