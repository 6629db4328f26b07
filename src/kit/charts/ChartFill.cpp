/*
 * Builds chart fills and turns them into brushes. One brush stretches its gradient across each
 * shape it fills; the other stretches it across one given box.
 */
#include "ChartFill.h"

#include <QLinearGradient>

ChartFill ChartFill::solid(const QColor &color)
{
    // A solid fill stores its colour as both ends, with no direction.
    return {color, color, Direction::none};
}

ChartFill ChartFill::topToBottom(const QColor &top, const QColor &bottom)
{
    return {top, bottom, Direction::topToBottom};
}

ChartFill ChartFill::leadingToTrailing(const QColor &leading, const QColor &trailing)
{
    return {leading, trailing, Direction::leadingToTrailing};
}

QBrush ChartFill::brushForEachShape() const
{
    if (direction == Direction::none)
        return QBrush(start);
    QLinearGradient gradient = direction == Direction::topToBottom ? QLinearGradient(0, 0, 0, 1)
                                                                   : QLinearGradient(0, 0, 1, 0);
    // In object-bounding mode, 0 to 1 spans each filled shape's own bounding box, so every bar
    // gets the full gradient.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return QBrush(gradient);
}

QBrush ChartFill::brushOver(const QRectF &box) const
{
    if (direction == Direction::none)
        return QBrush(start);
    // The coordinates are absolute. For example, topToBottom over (10, 20, 100 by 50) runs from y
    // = 20 to y = 70, and every shape shows its own slice of one gradient.
    QLinearGradient gradient = direction == Direction::topToBottom
                                   ? QLinearGradient(box.left(), box.top(), box.left(), box.bottom())
                                   : QLinearGradient(box.left(), box.top(), box.right(), box.top());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return QBrush(gradient);
}
