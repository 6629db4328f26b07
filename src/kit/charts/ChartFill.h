#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

// How a chart paints a mark: one colour, or a linear gradient from one colour to another
// across the mark, top to bottom or leading to trailing edge. A plain value, any thread.
struct ChartFill
{
    enum class Direction { none, topToBottom, leadingToTrailing };

    QColor start;
    QColor end;
    Direction direction = Direction::none;

    static ChartFill solid(const QColor &color);
    static ChartFill topToBottom(const QColor &top, const QColor &bottom);
    static ChartFill leadingToTrailing(const QColor &leading, const QColor &trailing);

    // A brush whose gradient spans each shape it fills on its own (every bar, a whole area).
    QBrush brushForEachShape() const;
    // A brush whose gradient spans `box`, in the coordinates it is painted in.
    QBrush brushOver(const QRectF &box) const;

    bool operator==(const ChartFill &) const = default;
};
