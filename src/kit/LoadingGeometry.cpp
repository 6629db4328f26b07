#include "LoadingGeometry.h"

#include <algorithm>
#include <cmath>

namespace LoadingGeometry {

namespace {

double between(double rest, double active, double phase)
{
    return rest + (active - rest) * phase;
}

QRectF centredSquare(QPointF centre, double side)
{
    return {centre.x() - side / 2.0, centre.y() - side / 2.0, side, side};
}

double roomFor(double extent)
{
    return std::ceil(extent);
}

} // namespace

QSizeF Pulse::bounds() const
{
    const double side = roomFor(std::max(outerFrame() * kOuterScaleActive, innerFrame() * kInnerScaleActive));
    return {side, side};
}

QRectF Pulse::outerDisc(double phase) const
{
    const QSizeF room = bounds();
    return centredSquare({room.width() / 2, room.height() / 2},
                         outerFrame() * between(kOuterScaleRest, kOuterScaleActive, phase));
}

QRectF Pulse::innerDisc(double phase) const
{
    const QSizeF room = bounds();
    return centredSquare({room.width() / 2, room.height() / 2},
                         innerFrame() * between(kInnerScaleRest, kInnerScaleActive, phase));
}

double Pulse::outerOpacity(double phase) const
{
    return between(kOuterOpacityRest, kOuterOpacityActive, phase);
}

QSizeF Rotate::bounds() const
{
    const double side = roomFor(size + kLineWidth);
    return {side, side};
}

QRectF Rotate::circle() const
{
    const QSizeF room = bounds();
    return centredSquare({room.width() / 2, room.height() / 2}, size);
}

QSizeF Dots::bounds() const
{
    return {kCount * dotFrame() + (kCount - 1) * spacing(), dotFrame()};
}

QRectF Dots::dot(int index, double phase) const
{
    const double frame = dotFrame();
    const QPointF centre(index * (frame + spacing()) + frame / 2.0, frame / 2.0);
    return centredSquare(centre, frame * between(kRest, kActive, phase));
}

double Dots::opacity(double phase) const
{
    return between(kRest, kActive, phase);
}

double Wave::barHeight(double phase) const
{
    return between(kRestFraction * size, size, phase);
}

QSizeF Wave::bounds() const
{
    return {kCount * kBarWidth + (kCount - 1) * kSpacing, size};
}

QRectF Wave::bar(int index, double phase) const
{
    const double height = barHeight(phase);
    return {index * (kBarWidth + kSpacing), (size - height) / 2.0, kBarWidth, height};
}

} // namespace LoadingGeometry
