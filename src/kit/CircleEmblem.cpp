/*
 * Paints a filled circle at the fixed diameter with the symbol drawn through SymbolImage in the
 * circle's rect. The fill is the flat colour once setColors has set it; otherwise it is the
 * primary gradient over the circle.
 */
#include "CircleEmblem.h"

#include "DesignSystem.h"
#include "SymbolImage.h"

#include <QPainter>

using namespace DesignSystem;

CircleEmblem::CircleEmblem(SymbolName symbol, int diameter, double symbolPointSize, QFont::Weight symbolWeight,
                           QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_diameter(diameter), m_symbolPointSize(symbolPointSize),
      m_symbolWeight(symbolWeight), m_symbolColor(Colors::white())
{
    setFixedSize(diameter, diameter);
    // Lets the parent show through outside the circle.
    setAttribute(Qt::WA_TranslucentBackground);
}

void CircleEmblem::setColors(const QColor &fill, const QColor &symbolColor)
{
    m_fill = fill;
    m_symbolColor = symbolColor;
    update();
}

void CircleEmblem::setSymbol(SymbolName symbol)
{
    m_symbol = symbol;
    update();
}

void CircleEmblem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, m_diameter, m_diameter);
    painter.setPen(Qt::NoPen);
    // Once setColors has run, the gradient is not drawn again, since nothing resets m_fill.
    if (m_fill)
        painter.setBrush(*m_fill);
    else
        painter.setBrush(Colors::primaryGradient(circle));
    painter.drawEllipse(circle);
    SymbolImage::paint(painter, circle, m_symbol, m_symbolPointSize, m_symbolWeight, m_symbolColor);
}
