#pragma once

#include "SymbolName.h"
#include "TechCard.h"

#include <QColor>

class RepeatingAnimation;

// A fixed 200 x 120 statistic card: a symbol, a large value, the figure's name and a remark.
// The symbol pulses (100 % to 110 % and back, 1 s each way) when the card came on screen
// with isAnimated set and isAnimated is still set. The caller updates it in place with the
// setters. Main thread.
class StatCardView : public TechCard
{
    Q_OBJECT

public:
    StatCardView(const QString &title, const QString &value, const QString &subtitle, SymbolName icon,
                 const QColor &color, bool isAnimated = false, QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setSubtitle(const QString &subtitle);
    void setIcon(SymbolName icon);
    void setColor(const QColor &color);
    void setAnimated(bool isAnimated);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    QString subtitle() const { return m_subtitle; }
    SymbolName icon() const { return m_icon; }
    QColor color() const { return m_color; }
    bool isAnimated() const { return m_isAnimated; }
    bool animationTrigger() const { return m_animationTrigger; }
    // The symbol's current scale.
    double iconScale() const;
    bool isPulsing() const;

    QSize sizeHint() const override { return {200, 120}; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followPulse();

    QString m_title;
    QString m_value;
    QString m_subtitle;
    SymbolName m_icon;
    QColor m_color;
    bool m_isAnimated;
    bool m_animationTrigger = false;
    bool m_appeared = false;
    RepeatingAnimation *m_pulse;
};
