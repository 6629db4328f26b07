#pragma once

#include "CounterSteps.h"

#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QWidget>

#include <cstdint>

class Animation;

// An integer that counts towards its value instead of jumping to it, in its font made bold.
// Each appearance counts from the number on display (0 at first) to the value, and each new
// value counts on from the number then on display; a new count replaces the one running, so
// the counter always comes to rest on its latest value. Off screen a count ends at once.
// Main thread.
class AnimatedCounterView : public QWidget
{
    Q_OBJECT

public:
    explicit AnimatedCounterView(int64_t value, const QFont &font = defaultFont(), const QColor &color = defaultColor(),
                                 QWidget *parent = nullptr);

    void setValue(int64_t value);

    int64_t value() const { return m_value; }
    int64_t displayValue() const { return m_displayValue; }
    bool isCounting() const;
    QFont font() const { return m_font; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QFont defaultFont();
    static QColor defaultColor();

signals:
    // The number on display has changed.
    void displayValueChanged(int64_t displayValue);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void animateCounter();
    void display(int64_t number);

    int64_t m_value;
    int64_t m_displayValue = 0;
    bool m_appeared = false;
    QFont m_font;
    QColor m_color;
    CounterSteps m_count{0, 0};
    QStaticText m_text;
    Animation *m_ticks;
};
