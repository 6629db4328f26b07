#pragma once

#include "SymbolName.h"

#include <QColor>
#include <QWidget>

#include <optional>

// A circle with a symbol centred on it: by default filled with the primary gradient under a
// white symbol (the emblems of welcome views and card headers); setColors gives a flat fill
// and symbol colour instead (empty states, tinted badges). Fixed to the circle's size.
// Main thread.
class CircleEmblem : public QWidget
{
    Q_OBJECT

public:
    CircleEmblem(SymbolName symbol, int diameter, double symbolPointSize, QFont::Weight symbolWeight,
                 QWidget *parent = nullptr);

    // A flat `fill` in place of the gradient, and the symbol in `symbolColor`.
    void setColors(const QColor &fill, const QColor &symbolColor);
    void setSymbol(SymbolName symbol);

    SymbolName symbol() const { return m_symbol; }
    // The flat fill, or none while the gradient is drawn.
    std::optional<QColor> fill() const { return m_fill; }
    QColor symbolColor() const { return m_symbolColor; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolName m_symbol;
    int m_diameter;
    double m_symbolPointSize;
    QFont::Weight m_symbolWeight;
    std::optional<QColor> m_fill;
    QColor m_symbolColor;
};
