/*
 * A symbol-only button that paints through SymbolImage::paint in a fixed square of
 * SymbolName::boxSize(pointSize) and takes no keyboard focus; its opacity comes from
 * disabledLook() first and the pressed state second.
 */
#include "SymbolButton.h"

#include "SymbolImage.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr double kDisabledOpacity = 0.35;
}

SymbolButton::SymbolButton(SymbolName name, double pointSize, QFont::Weight weight, const QColor &color,
                           QWidget *parent)
    : QAbstractButton(parent), m_name(name), m_pointSize(pointSize), m_weight(weight), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void SymbolButton::setSymbol(SymbolName name)
{
    m_name = name;
    update();
}

void SymbolButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void SymbolButton::setDisabledLook(double amount)
{
    // Once set, the value stays within 0 to 1, so the look no longer follows isEnabled().
    m_disabledLook = std::clamp(amount, 0.0, 1.0);
    update();
}

QSize SymbolButton::sizeHint() const
{
    const int side = SymbolName::boxSize(m_pointSize);
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double disabled = disabledLook();
    if (disabled > 0)
        painter.setOpacity(1.0 - disabled * (1.0 - kDisabledOpacity));
    else if (isDown())
        painter.setOpacity(0.6);
    SymbolImage::paint(painter, rect(), m_name, m_pointSize, m_weight, m_color);
}
