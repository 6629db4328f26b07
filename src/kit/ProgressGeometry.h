#pragma once

#include <QRectF>
#include <QSizeF>

// Where the progress ring and bar draw a fraction. The fraction is used as given: callers pass
// 0 to 1, and nothing here clamps it. Pure; any thread.
namespace ProgressGeometry {

// A ring filling a `size` square frame, stroked `lineWidth` wide: a faint full track and, over
// it, an arc from 12 o'clock clockwise over `progress` of the circle. The outer half of the
// stroke lies past the frame, whose top-left corner is the origin.
struct Ring
{
    double size;
    double lineWidth;

    QSizeF frame() const { return {size, size}; }
    // How far the stroke reaches past the frame on every side.
    double overflow() const { return lineWidth / 2.0; }
    // The frame grown by the overflow, out to whole points: all the ring covers.
    QRect drawnArea() const;
    // The circle the strokes run along: the frame.
    QRectF circle() const { return {0, 0, size, size}; }
    // The arc's start and signed span in degrees, counter-clockwise from 3 o'clock.
    static constexpr double kStartDegrees = 90;
    // A fraction outside 0 to 1 draws as the nearer end: no arc, or the full ring.
    static double spanDegrees(double progress);
    // Where the arc's colour fade begins, counter-clockwise from 3 o'clock (9 o'clock).
    static constexpr double kFadeStartDegrees = 180;
};

// A rounded bar `height` high across `width`: a full-width track and a fill from the leading
// edge over `progress` of the width, both with corner radius `height` / 2.
struct Bar
{
    double width;
    double height;

    double cornerRadius() const { return height / 2.0; }
    QRectF track() const { return {0, 0, width, height}; }
    // Empty (zero wide) for a fraction of 0 or less.
    QRectF fill(double progress) const;
};

} // namespace ProgressGeometry
