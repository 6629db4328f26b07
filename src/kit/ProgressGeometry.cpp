/*
 * Computes the ring's covered area, the arc's signed span and the bar's fill.
 */
#include "ProgressGeometry.h"

#include <algorithm>

namespace ProgressGeometry {

QRect Ring::drawnArea() const
{
    const double reach = overflow();
    return circle().adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

double Ring::spanDegrees(double progress)
{
    // Example: 0.25 gives -90, a clockwise quarter; 1.3 gives -360.
    return -360.0 * std::clamp(progress, 0.0, 1.0);
}

QRectF Bar::fill(double progress) const
{
    return {0, 0, std::max(0.0, width * progress), height};
}

} // namespace ProgressGeometry
