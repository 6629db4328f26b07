#include "ProgressGeometry.h"

#include <algorithm>
#include <cmath>

namespace ProgressGeometry {

QSizeF Ring::bounds() const
{
    const double side = std::ceil(size + lineWidth);
    return {side, side};
}

QRectF Ring::circle() const
{
    const QSizeF room = bounds();
    return {(room.width() - size) / 2.0, (room.height() - size) / 2.0, size, size};
}

double Ring::spanDegrees(double progress)
{
    return -360.0 * std::clamp(progress, 0.0, 1.0);
}

QRectF Bar::fill(double progress) const
{
    return {0, 0, std::max(0.0, width * progress), height};
}

} // namespace ProgressGeometry
