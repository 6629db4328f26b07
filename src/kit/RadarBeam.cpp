#include "RadarBeam.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QPainterPath RadarBeam::path(const QRectF &rect) const
{
    const QPointF centre = rect.center();
    const double radius = std::min(rect.width(), rect.height()) / 2.0;
    // Angles grow clockwise on screen (y points down). The 60-degree arc is one cubic Bézier
    // with the standard control distance, so both ends of the arc lie exactly on the circle
    // (Qt's arcTo misses its end point by about a hundredth of a point).
    const double sweep = std::numbers::pi / 3.0;
    const double control = 4.0 / 3.0 * std::tan(sweep / 4.0);
    const auto at = [&](double x, double y) { return centre + QPointF(radius * x, radius * y); };
    QPainterPath path;
    path.moveTo(centre);
    path.lineTo(at(1.0, 0.0));
    path.cubicTo(at(1.0, control),
                 at(std::cos(sweep) + control * std::sin(sweep), std::sin(sweep) - control * std::cos(sweep)),
                 at(std::cos(sweep), std::sin(sweep)));
    path.closeSubpath();
    return path;
}
