/*
 * Draws the pulse style from the single phase the base class animates. paintDrawing fades the
 * outer disc and scales both disc images into the geometry's rectangles for that phase. Each image
 * is drawn once per pixel ratio at its largest size, so growing and shrinking only scale it down.
 */
#include "PulseLoadingView.h"

#include "DesignSystem.h"

#include <QPainter>

#include <cmath>

using LoadingGeometry::Pulse;

PulseLoadingView::PulseLoadingView(const QColor &color, double size, QWidget *parent)
    : LoadingStyleView(color, size, Pulse{size}.frame(), Pulse{size}.overflow(), staggered(1, 1.0, 0), parent)
{
}

QRectF PulseLoadingView::elementArea(int, double phase) const
{
    // The element index is ignored because this style has only one; the union covers both discs.
    return geometry().outerDisc(phase).united(geometry().innerDisc(phase));
}

double PulseLoadingView::travel() const
{
    return (Pulse::kOuterScaleActive - Pulse::kOuterScaleRest) * size() / 2.0;
}

const QImage &PulseLoadingView::disc(QImage &cache, double diameter, const QColor &fill, qreal devicePixelRatio)
{
    if (!cache.isNull() && cache.devicePixelRatio() == devicePixelRatio)
        return cache;
    // The side is counted in device pixels and rounded up, and the ellipse is filled across it
    // before any pixel ratio is set, so the whole image is covered.
    const int side = int(std::ceil(diameter * devicePixelRatio));
    cache = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    cache.fill(DesignSystem::Colors::clear());
    QPainter painter(&cache);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0, 0, side, side));
    // The painter is ended before the pixel ratio changes, so the ratio does not apply to the
    // drawing just made.
    painter.end();
    // Setting the ratio makes the image's logical size diameter points, and the cache check
    // compares against it.
    cache.setDevicePixelRatio(devicePixelRatio);
    return cache;
}

void PulseLoadingView::paintDrawing(QPainter &painter)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Pulse shape = geometry();
    const double t = phase(0);
    const qreal ratio = devicePixelRatioF();
    // The outer disc is the colour at 30 % (its own opacity replaced), faded further as it grows.
    painter.setOpacity(Pulse::kOuterFill * shape.outerOpacity(t));
    painter.drawImage(shape.outerDisc(t), disc(m_outer, shape.outerFrame() * Pulse::kOuterScaleActive,
                                               DesignSystem::Colors::withOpacity(color(), 1.0), ratio));
    painter.setOpacity(1.0);
    painter.drawImage(shape.innerDisc(t),
                      disc(m_inner, shape.innerFrame() * Pulse::kInnerScaleActive, color(), ratio));
}
