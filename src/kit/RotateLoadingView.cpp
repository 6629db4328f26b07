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
    // Full colour at 3 o'clock fading clockwise to a fifth; a conical gradient runs the other
    // way round, so its stops are reversed.
    QConicalGradient fade(circle.center(), 0);
    fade.setColorAt(0.0, DesignSystem::Colors::withOpacity(color(), 0.2));
    fade.setColorAt(1.0, color());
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
    const QPixmap &image = ring(devicePixelRatioF());
    const QPointF centre = geometry().circle().center();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(angle());
    painter.translate(-centre);
    painter.drawPixmap(drawnArea().topLeft(), image);
}
