#pragma once

#include <QPainterPath>
#include <QRectF>

// The outline of a rectangle with continuous corners: each corner's curvature grows
// smoothly from the straight edge instead of jumping to a circular arc, so the corner starts
// earlier (about 1.53 x radius from it) and reads softer than a plain rounded rectangle.
// The radius shrinks as needed so the corners of a small rectangle never overlap.
QPainterPath continuousRoundedRect(const QRectF &rect, double radius);
