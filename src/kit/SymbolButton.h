#pragma once

#include "SymbolName.h"

#include <QAbstractButton>
#include <QColor>

// A plain button whose label is one symbol image: no bezel and no background. Pressed, it
// dims a little; disabled, it ignores clicks and dims more. Main thread.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT

public:
    SymbolButton(SymbolName name, double pointSize, QFont::Weight weight, const QColor &color,
                 QWidget *parent = nullptr);

    void setSymbol(SymbolName name);
    void setColor(const QColor &color);
    // How far the drawing has gone towards the disabled look (0: enabled, 1: disabled), for an
    // owner that fades between the two; until it is set, the look follows isEnabled() at once.
    void setDisabledLook(double amount);
    double disabledLook() const { return m_disabledLook >= 0 ? m_disabledLook : (isEnabled() ? 0.0 : 1.0); }
    SymbolName symbol() const { return m_name; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolName m_name;
    double m_pointSize;
    QFont::Weight m_weight;
    QColor m_color;
    double m_disabledLook = -1; // below 0: follow isEnabled()
};
