#include "SymbolPaths.h"

#include "DesignSystem.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <initializer_list>

namespace SymbolPaths {

namespace {

// A line through the points, as the filled area its stroke covers.
QPainterPath stroked(const QPainterPath &line, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath line;
    line.addPolygon(QPolygonF(QList<QPointF>(points)));
    return line;
}

// The two axes: up the leading side and along the bottom.
QPainterPath axes(double width)
{
    return stroked(polyline({{3, 3}, {3, 21}, {21, 21}}), width);
}

QPainterPath barsOnAxis(double width)
{
    QPainterPath symbol = stroked(polyline({{2.5, 21}, {21.5, 21}}), width);
    // Three bars standing clear of the axis, the middle one the tallest.
    constexpr double kBarWidth = 4.2;
    constexpr double kBottom = 18;
    const std::pair<double, double> bars[] = {{6.5, 7.5}, {12, 13.5}, {17.5, 10}};
    for (const auto &[centre, height] : bars) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(centre - kBarWidth / 2, kBottom - height, kBarWidth, height), 1.2, 1.2);
        symbol = symbol.united(bar);
    }
    return symbol;
}

QPainterPath downtrendOnAxes(double width)
{
    return axes(width).united(stroked(polyline({{7, 6}, {11, 11.5}, {14, 9.5}, {20, 16.5}}), width));
}

QPainterPath flattrendOnAxes(double width)
{
    return axes(width).united(stroked(polyline({{7, 13}, {10.5, 9.5}, {14.5, 14.5}, {20, 11}}), width));
}

QPainterPath heartbeat(double width)
{
    return stroked(polyline({{1.5, 12.5}, {6.5, 12.5}, {8.5, 8.5}, {11, 18.5}, {14, 4.5}, {16.5, 15}, {18, 12.5},
                             {22.5, 12.5}}),
                   width);
}

// A full disc with the arrow cut out of it, so what is behind shows through the arrow.
QPainterPath arrowUpDisc(double width)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 10, 10);
    QPainterPath arrow = polyline({{12, 17}, {12, 7.5}});
    arrow.addPath(polyline({{7.8, 11.6}, {12, 7.3}, {16.2, 11.6}}));
    return disc.subtracted(stroked(arrow, width * 1.15));
}

QPainterPath ring(QPointF centre, double radius, double width)
{
    QPainterPath circle;
    circle.addEllipse(centre, radius, radius);
    return stroked(circle, width);
}

QPainterPath dollarRing(QFont::Weight weight, double width)
{
    QPainterPath sign;
    // Laid out large and scaled down, so the glyph keeps its shape at any size.
    sign.addText(0, 0, DesignSystem::systemFont(100, weight), QStringLiteral("$"));
    const QRectF drawn = sign.boundingRect();
    constexpr double kSignHeight = 12.5;
    const double scale = kSignHeight / drawn.height();
    QTransform place;
    place.translate(12, 12);
    place.scale(scale, scale);
    place.translate(-drawn.center().x(), -drawn.center().y());
    return ring({12, 12}, 9.5, width).united(place.map(sign));
}

// A dial open at the top, a mark dropping into the opening, and a hand from the centre.
QPainterPath timer(double width)
{
    const QPointF centre(12, 13);
    constexpr double kRadius = 8.5;
    const QRectF circle(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius);
    QPainterPath dial;
    dial.arcMoveTo(circle, 78);
    dial.arcTo(circle, 78, -336);
    QPainterPath symbol = stroked(dial, width);
    symbol = symbol.united(stroked(polyline({{12, 2.5}, {12, 7}}), width));
    symbol = symbol.united(stroked(polyline({centre, {8.3, 9.3}}), width));
    QPainterPath hub;
    hub.addEllipse(centre, width * 0.9, width * 0.9);
    return symbol.united(hub);
}

// An italic f with a hooked top and tail and a crossbar, then "(x)" on the text line beside it,
// with room between the strokes so the x stays clear of its parentheses at a sidebar's size.
QPainterPath functionOfX(double width)
{
    QPainterPath f;
    f.moveTo(11, 4.4);
    f.cubicTo(10.3, 2.6, 8, 2.7, 7.5, 5.4);
    f.lineTo(5.5, 18.6);
    f.cubicTo(5.1, 21.3, 2.8, 21.4, 2, 19.6);
    QPainterPath symbol = stroked(f, width).united(stroked(polyline({{4.6, 9.2}, {10, 9.2}}), width));

    QPainterPath parentheses;
    parentheses.moveTo(13.6, 8.5);
    parentheses.quadTo(11.1, 14.25, 13.6, 20);
    parentheses.moveTo(21, 8.5);
    parentheses.quadTo(23.5, 14.25, 21, 20);
    QPainterPath x = polyline({{15.5, 11.6}, {19.1, 16.9}});
    x.addPath(polyline({{19.1, 11.6}, {15.5, 16.9}}));
    return symbol.united(stroked(parentheses, width)).united(stroked(x, width));
}

} // namespace

double strokeWidth(QFont::Weight weight)
{
    // 1.8 units at the regular weight, 0.2 more or less per weight step of 100.
    return 1.8 + (int(weight) - int(QFont::Normal)) * 0.002;
}

QPainterPath outline(SymbolPath path, QFont::Weight weight)
{
    const double width = strokeWidth(weight);
    switch (path) {
    case SymbolPath::barsOnAxis:
        return barsOnAxis(width);
    case SymbolPath::downtrendOnAxes:
        return downtrendOnAxes(width);
    case SymbolPath::flattrendOnAxes:
        return flattrendOnAxes(width);
    case SymbolPath::heartbeat:
        return heartbeat(width);
    case SymbolPath::arrowUpDisc:
        return arrowUpDisc(width);
    case SymbolPath::dollarRing:
        return dollarRing(weight, width);
    case SymbolPath::timer:
        return timer(width);
    case SymbolPath::functionOfX:
        return functionOfX(width);
    case SymbolPath::none:
        break;
    }
    return {};
}

void paint(QPainter &painter, const QRectF &box, SymbolPath path, QFont::Weight weight, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / kGrid, box.height() / kGrid);
    // Built once per symbol and weight: a pulsing icon repaints many times a second, and the
    // stroking and joining cost far more than the fill.
    static QHash<std::pair<int, int>, QPainterPath> outlines;
    const std::pair<int, int> key{int(path), int(weight)};
    auto found = outlines.constFind(key);
    if (found == outlines.constEnd())
        found = outlines.insert(key, outline(path, weight));
    painter.fillPath(*found, color);
    painter.restore();
}

} // namespace SymbolPaths
