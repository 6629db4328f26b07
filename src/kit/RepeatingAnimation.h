#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

class QWidget;

// A value that swings from `from` to `to` for ever (and back again when it reverses), started
// once its widget has come on screen and paused whenever the widget is hidden, so nothing
// animates off screen. Lives on the main thread, owned by its widget.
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

    bool isStarted() const { return m_started; }
    // True while the value is actually moving (started and the widget visible).
    bool isRunning() const;
    double value() const { return m_value; }

signals:
    void valueChanged(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(bool shown);
    void applyProgress(double progress);

    QWidget *m_owner;
    QVariantAnimation m_clock;
    QEasingCurve m_curve;
    double m_from;
    double m_to;
    double m_value;
    bool m_autoreverses;
    bool m_started = false;
};
