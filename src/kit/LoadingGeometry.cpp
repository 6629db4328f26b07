/*
 * Computes each indicator's element rectangles and values by linear interpolation by phase between
 * its rest and active constants. Discs and dots are squares centred on their frame centres, and
 * bars are centred vertically in the frame.
 */
#include "LoadingGeometry.h"

#include <algorithm>

namespace LoadingGeometry {

namespace {

// Not clamped: phase 0 gives rest, phase 1 gives active, and a phase outside 0 to 1 extrapolates.
double between(double rest, double active, double phase)
{
    return rest + (active - rest) * phase;
}

QRectF centredSquare(QPointF centre, double side)
{
    return {centre.x() - side / 2.0, centre.y() - side / 2.0, side, side};
}

} // namespace

double Pulse::overflow() const
{
    // For size 40, the outer disc reaches 40 × 1.3 = 52 and the inner 24 × 1.0 = 24, so the
    // overflow is (52 − 40) / 2 = 6 on each side.
    const double largest = std::max(outerFrame() * kOuterScaleActive, innerFrame() * kInnerScaleActive);
    return std::max(0.0, (largest - size) / 2.0);
}

QRectF Pulse::outerDisc(double phase) const
{
    return centredSquare({size / 2, size / 2}, outerFrame() * between(kOuterScaleRest, kOuterScaleActive, phase));
}

QRectF Pulse::innerDisc(double phase) const
{
    return centredSquare({size / 2, size / 2}, innerFrame() * between(kInnerScaleRest, kInnerScaleActive, phase));
}

double Pulse::outerOpacity(double phase) const
{
    return between(kOuterOpacityRest, kOuterOpacityActive, phase);
}

QSizeF Dots::frame() const
{
    return {kCount * dotFrame() + (kCount - 1) * spacing(), dotFrame()};
}

QRectF Dots::dot(int index, double phase) const
{
    const double frame = dotFrame();
    // For size 40, each dot's frame and gap are 8, so the centres fall at 4, 20 and 36 and the row
    // is 40 wide.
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

QSizeF Wave::frame() const
{
    return {kCount * kBarWidth + (kCount - 1) * kSpacing, size};
}

QRectF Wave::bar(int index, double phase) const
{
    const double height = barHeight(phase);
    // For size 40 at phase 0, the bar is 12 high with its top at 14.
    return {index * (kBarWidth + kSpacing), (size - height) / 2.0, kBarWidth, height};
}

} // namespace LoadingGeometry
