#pragma once

#include <QAbstractButton>
#include <QColor>

class Animation;

// An on/off switch: a capsule track filled with its tint when on, a white knob that slides
// over 0.2 s. Checkable; clicking or Space flips it. Main thread.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(const QColor &tint, QWidget *parent = nullptr);

    QColor tint() const { return m_tint; }
    // Where the knob is drawn: 0 off, 1 on.
    double knobPosition() const { return m_knobPosition; }

    QSize sizeHint() const override { return {38, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
    double m_knobPosition = 0;
    Animation *m_slide;
};
