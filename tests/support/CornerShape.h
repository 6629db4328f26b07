#pragma once

#include "kit/ContinuousCorners.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>

// Whether a widget's rounded shape has continuous corners: the widget, drawn over a plain
// colour, is compared pixel by pixel with the kit's continuous rounded rectangle drawn alike.
// A circular corner of the same radius differs from it by a good part of a pixel near where
// the curve meets the edges. Main thread.
namespace CornerShape {

// `widget` and its children drawn over `behind`, at one device pixel per point.
inline QImage drawn(QWidget &widget, const QColor &behind)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(behind);
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// An image of `size` showing `behind` and on it a continuous rounded rectangle of `radius` over
// `bounds`, with `fill`, optionally outlined with `outline` half its width inside the edge.
inline QImage expected(QSize size, const QRectF &bounds, double radius, const QBrush &fill, const QColor &behind,
                       std::optional<QPen> outline = std::nullopt)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(behind);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(bounds, radius), fill);
    if (outline) {
        const double inset = outline->widthF() / 2;
        painter.setPen(*outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius - inset));
    }
    return image;
}

// The largest difference of any colour channel between the two images over the square of
// `side` at the top-left corner.
inline int cornerDifference(const QImage &a, const QImage &b, int side)
{
    int largest = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

} // namespace CornerShape
