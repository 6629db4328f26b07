/*
 * Builds the shared ease-in-out curve as one cubic Bézier segment ending at (1, 1).
 */
#include "Motion.h"

#include <QPointF>

namespace Motion {

QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace Motion
