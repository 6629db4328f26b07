#include "TechShadowEffect.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

TechShadowEffect::TechShadowEffect(const QColor &color, double radius, QPointF offset, QObject *parent)
    : QGraphicsDropShadowEffect(parent), m_shadowRadius(radius)
{
    setColor(color);
    setBlurRadius(blurRadiusFor(radius));
    setOffset(offset);
}

void TechShadowEffect::setOutline(const QColor &color, double cornerRadius)
{
    m_outlineColor = color;
    m_outlineCornerRadius = cornerRadius;
    updateBoundingRect();
    update();
}

QRectF TechShadowEffect::boundingRectFor(const QRectF &rect) const
{
    return QGraphicsDropShadowEffect::boundingRectFor(rect).united(rect.adjusted(-1, -1, 1, 1));
}

void TechShadowEffect::draw(QPainter *painter)
{
    QGraphicsDropShadowEffect::draw(painter);
    if (!m_outlineColor)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(*m_outlineColor, 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(sourceBoundingRect(Qt::LogicalCoordinates), m_outlineCornerRadius,
                             m_outlineCornerRadius);
    painter->restore();
}
