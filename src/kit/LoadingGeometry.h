#pragma once

#include <QRectF>
#include <QSizeF>

// Where each loading indicator's elements stand, from its size and how far each element is
// between its rest value (phase 0) and its active value (phase 1). The indicator widgets only
// draw what these give. Each style has a frame, the room it takes among its neighbours, with
// its top-left corner at the origin; a drawing may reach past the frame by up to its overflow
// on every side (a grown disc, the outer half of a stroke). Pure; any thread.
namespace LoadingGeometry {

// Two discs about the centre of a `size` square frame: the outer one `size` across, faint,
// growing and fading; the inner one 0.6 x `size`, opaque, growing. At its largest the outer
// disc reaches past the frame.
struct Pulse
{
    double size;

    static constexpr double kInnerFraction = 0.6;
    static constexpr double kOuterScaleRest = 0.8;
    static constexpr double kOuterScaleActive = 1.3;
    static constexpr double kOuterOpacityRest = 0.8;
    static constexpr double kOuterOpacityActive = 0.3;
    static constexpr double kOuterFill = 0.3; // the outer disc's colour opacity
    static constexpr double kInnerScaleRest = 0.6;
    static constexpr double kInnerScaleActive = 1.0;

    double outerFrame() const { return size; }
    double innerFrame() const { return kInnerFraction * size; }
    QSizeF frame() const { return {size, size}; }
    double overflow() const;
    QRectF outerDisc(double phase) const;
    QRectF innerDisc(double phase) const;
    double outerOpacity(double phase) const;
};

// An open ring filling a `size` square frame, covering 80 % of the circle from 3 o'clock
// clockwise, stroked 3 points wide with round caps; the outer half of the stroke lies outside.
struct Rotate
{
    double size;

    static constexpr double kLineWidth = 3;
    static constexpr double kArcFraction = 0.8;
    static constexpr double kActiveDegrees = 360;

    double arcDegrees() const { return kArcFraction * 360.0; }
    QSizeF frame() const { return {size, size}; }
    double overflow() const { return kLineWidth / 2.0; }
    // The circle the stroke runs along: the frame.
    QRectF circle() const { return {0, 0, size, size}; }
};

// Three dots in a row, each 0.2 x `size` across and as far apart, so the row is `size` wide
// and 0.2 x `size` high; each dot grows from half size and half opacity to full.
struct Dots
{
    double size;

    static constexpr int kCount = 3;
    static constexpr double kDotFraction = 0.2;
    static constexpr double kRest = 0.5; // scale and opacity at rest
    static constexpr double kActive = 1.0;

    double dotFrame() const { return kDotFraction * size; }
    double spacing() const { return kDotFraction * size; }
    QSizeF frame() const;
    double overflow() const { return 0; }
    QRectF dot(int index, double phase) const;
    double opacity(double phase) const;
};

// Five bars 4 points wide and 2 apart (a row 28 points wide whatever `size`), each growing
// about its middle from 0.3 x `size` to `size` high, corner radius 2.
struct Wave
{
    double size;

    static constexpr int kCount = 5;
    static constexpr double kBarWidth = 4;
    static constexpr double kSpacing = 2;
    static constexpr double kCornerRadius = 2;
    static constexpr double kRestFraction = 0.3;

    double barHeight(double phase) const;
    QSizeF frame() const;
    double overflow() const { return 0; }
    QRectF bar(int index, double phase) const;
};

} // namespace LoadingGeometry
