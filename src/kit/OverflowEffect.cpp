#include "OverflowEffect.h"

#include <QPainter>

#include <utility>

OverflowEffect::OverflowEffect(const QMarginsF &overflow, Paint paint, QObject *parent)
    : QGraphicsEffect(parent), m_overflow(overflow), m_paint(std::move(paint))
{
}

QRectF OverflowEffect::boundingRectFor(const QRectF &rect) const
{
    return rect.marginsAdded(m_overflow);
}

void OverflowEffect::draw(QPainter *painter)
{
    // A painter that could not begin has no device to draw on.
    if (!painter->isActive())
        return;
    painter->save();
    m_paint(*painter);
    painter->restore();
}
