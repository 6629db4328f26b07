#include "RotateLoadingView.h"

#include "DesignSystem.h"
#include "Motion.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

using LoadingGeometry::Rotate;

RotateLoadingView::RotateLoadingView(const QColor &color, double size, QWidget *parent)
    : LoadingStyleView(color, size, Rotate{size}.frame(), Rotate{size}.overflow(),
                       {{0, 1, Motion::milliseconds(1.0), QEasingCurve(QEasingCurve::Linear),
                         Animation::Repeat{.endless = true}}},
                       parent)
{
}

QRectF RotateLoadingView::elementArea(int, double) const
{
    return drawnArea();
}

const QPixmap &RotateLoadingView::ring(qreal devicePixelRatio)
{
    if (!m_ring.isNull() && m_ring.devicePixelRatio() == devicePixelRatio)
        return m_ring;
    const Rotate shape = geometry();
    const QRect area = drawnArea();
    m_ring = QPixmap(area.size() * devicePixelRatio);
    m_ring.setDevicePixelRatio(devicePixelRatio);
    m_ring.fill(DesignSystem::Colors::clear());
    QPainter painter(&m_ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-area.topLeft());
    const QRectF circle = shape.circle();
    // Full colour at the head (3 o'clock), fading clockwise towards a fifth a whole turn on,
    // which the ring's tail stops short of. A conical gradient runs the other way round and
    // jumps where it wraps, so it starts in the middle of the gap between tail and head: each
    // round cap then has the colour of the end it closes, the head's cap the bright one.
    const double gap = 360.0 - shape.arcDegrees();
    QConicalGradient fade(circle.center(), gap / 2);
    const double tail = (gap / 2) / 360.0;
    const double tailOpacity = 1.0 - (1.0 - 0.2) * Rotate::kArcFraction;
    fade.setColorAt(tail, DesignSystem::Colors::withOpacity(color(), tailOpacity));
    fade.setColorAt(1.0 - tail, color());
    QPainterPath arc;
    arc.arcMoveTo(circle, 0);
    arc.arcTo(circle, 0, -shape.arcDegrees());
    painter.setPen(QPen(QBrush(fade), Rotate::kLineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    return m_ring;
}

double RotateLoadingView::travel() const
{
    return std::numbers::pi * size();
}

void RotateLoadingView::paintDrawing(QPainter &painter)
{
    // At the density of what is painted on, so a picture rendered for a denser device is sharp.
    const QPixmap &image = ring(painter.device()->devicePixelRatioF());
    const QPointF centre = geometry().circle().center();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(angle());
    painter.translate(-centre);
    painter.drawPixmap(drawnArea().topLeft(), image);
}
