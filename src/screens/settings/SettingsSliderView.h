#pragma once

#include <QColor>
#include <QWidget>

class QSlider;
class TextLabel;

// A slider row of the settings set (no screen shows one): title and subtitle with a value
// badge ("2.5 秒"), and a slider over a range in steps, tinted with its colour. Main thread.
class SettingsSliderView : public QWidget
{
    Q_OBJECT

public:
    SettingsSliderView(const QString &title, const QString &subtitle, double value, double minimum, double maximum,
                       double step, const QString &unit, const QColor &color, QWidget *parent = nullptr);

    // Always inside the range.
    double value() const { return m_value; }
    // Clamped into the range.
    void setValue(double value);
    QString badgeText() const;

    // One decimal for steps below 1 (zero and negative steps included), none otherwise.
    static QString formatValue(double value, double step);

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Positions of a slider without a step (0 or less): it moves smoothly over the range.
    static constexpr int kContinuousPositions = 1000;

    int lastPosition() const;
    double valueAt(int position) const;

    double m_value = 0;
    double m_minimum;
    double m_maximum;
    double m_step;
    QString m_unit;
    TextLabel *m_badge;
    QSlider *m_slider;
};
