/*
 * Paints a fixed-size disc filled with the primary gradient, with a symbol centred over it in the
 * primary text colour. The size is fixed in the constructor, and paintEvent draws the circle in
 * the m_diameter square at the widget's top-left.
 */
#include "MarketOverviewEmblem.h"

#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"

#include <QPainter>

using namespace DesignSystem;

MarketOverviewEmblem::MarketOverviewEmblem(SymbolName symbol, int diameter, double symbolPointSize,
                                           QFont::Weight symbolWeight, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_diameter(diameter), m_symbolPointSize(symbolPointSize),
      m_symbolWeight(symbolWeight)
{
    setFixedSize(diameter, diameter);
    // The translucent background lets the parent show through in the corners outside the circle.
    setAttribute(Qt::WA_TranslucentBackground);
}

void MarketOverviewEmblem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, m_diameter, m_diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::primaryGradient(circle));
    painter.drawEllipse(circle);
    SymbolImage::paint(painter, circle, m_symbol, m_symbolPointSize, m_symbolWeight, Colors::textPrimary());
}
