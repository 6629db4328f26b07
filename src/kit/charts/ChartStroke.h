#pragma once

#include "kit/charts/ChartFill.h"

#include <QList>
#include <QPen>

// How a chart strokes a line, a rule or a grid line: its paint, its width in points and its
// dashes (lengths in points, drawn and skipped in turn; none for a solid stroke). Ends are
// cut square and corners mitred. A plain value, any thread.
struct ChartStroke
{
    ChartFill fill;
    double width = 1;
    QList<double> dashes;

    static ChartStroke solid(const QColor &color, double width);
    static ChartStroke dashed(const QColor &color, double width, QList<double> dashes);
    static ChartStroke gradient(const ChartFill &fill, double width);

    // The pen of the stroke; a gradient spans `box`, in the coordinates it is painted in.
    QPen pen(const QRectF &box = {}) const;

    bool operator==(const ChartStroke &) const = default;
};
