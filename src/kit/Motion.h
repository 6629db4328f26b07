#pragma once

#include <QEasingCurve>

// Animation curves shared by every view.
namespace Motion {

// The standard ease-in-out: the cubic Bézier (0.42, 0) (0.58, 1), slow at both ends.
QEasingCurve easeInOut();

// Milliseconds from the seconds the views' animations are given in.
constexpr int milliseconds(double seconds)
{
    return static_cast<int>(seconds * 1000.0 + 0.5);
}

} // namespace Motion
