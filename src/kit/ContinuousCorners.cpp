#include "ContinuousCorners.h"

#include <algorithm>

namespace {

// Distances from the corner, in radii, of the points of one corner's three cubic curves
// (edge to 45 degrees and on to the other edge), symmetric about the diagonal.
constexpr double kStart = 1.52866483;
constexpr double kEdgeControl1 = 1.08849323;
constexpr double kEdgeControl2 = 0.86840689;
constexpr double kMiddleAlong = 0.63149399;
constexpr double kMiddleAcross = 0.07491100;
constexpr double kApexAlong = 0.37282392;
constexpr double kApexAcross = 0.16905899;

// Adds one corner, from the edge that leads into it to the edge that leaves it. `corner` is
// the rectangle's corner point; `in` points back along the incoming edge and `out` along
// the outgoing one, both unit vectors.
void addCorner(QPainterPath &path, QPointF corner, QPointF in, QPointF out, double r)
{
    const auto at = [&](double along, double across) { return corner + in * (along * r) + out * (across * r); };
    path.lineTo(at(kStart, 0));
    path.cubicTo(at(kEdgeControl1, 0), at(kEdgeControl2, 0), at(kMiddleAlong, kMiddleAcross));
    path.cubicTo(at(kApexAlong, kApexAcross), at(kApexAcross, kApexAlong), at(kMiddleAcross, kMiddleAlong));
    path.cubicTo(at(0, kEdgeControl2), at(0, kEdgeControl1), at(0, kStart));
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF &rect, double radius)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    const double limit = std::min(r.width(), r.height()) / 2 / kStart;
    const double corner = std::clamp(radius, 0.0, limit);
    if (corner <= 0) {
        path.addRect(r);
        return path;
    }
    const QPointF right(1, 0), left(-1, 0), down(0, 1), up(0, -1);
    path.moveTo(r.left() + kStart * corner, r.top());
    addCorner(path, r.topRight(), left, down, corner);
    addCorner(path, r.bottomRight(), up, left, corner);
    addCorner(path, r.bottomLeft(), right, up, corner);
    addCorner(path, r.topLeft(), down, right, corner);
    path.closeSubpath();
    return path;
}
