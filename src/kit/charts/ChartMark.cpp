/*
 * Factories that build each kind of ChartMark by setting only the fields that kind draws with,
 * leaving every other field at its default.
 */
#include "ChartMark.h"

ChartMark ChartMark::bars(const QString &name, QList<ChartDataPoint> points, const ChartFill &fill)
{
    ChartMark mark;
    mark.kind = Kind::bars;
    mark.name = name;
    mark.points = std::move(points);
    mark.fill = fill;
    return mark;
}

ChartMark ChartMark::signedBars(const QString &name, QList<ChartDataPoint> points, const ChartFill &nonNegative,
                                const ChartFill &negative)
{
    // Goes through the plain bars factory so kind, name and points are set the same way;
    // `nonNegative` lands in fill and only the optional negative fill is added.
    ChartMark mark = bars(name, std::move(points), nonNegative);
    mark.negativeFill = negative;
    return mark;
}

ChartMark ChartMark::line(const QString &name, QList<ChartDataPoint> points, const ChartStroke &stroke)
{
    ChartMark mark;
    mark.kind = Kind::line;
    mark.name = name;
    mark.points = std::move(points);
    mark.stroke = stroke;
    return mark;
}

ChartMark ChartMark::lineOverArea(const QString &name, QList<ChartDataPoint> points, const ChartStroke &line,
                                  const ChartFill &area)
{
    ChartMark mark = ChartMark::line(name, std::move(points), line);
    // Set after the line factory, which set kind to line; the stroke stays, and fill now holds the
    // area under it.
    mark.kind = Kind::lineOverArea;
    mark.fill = area;
    return mark;
}

ChartMark ChartMark::rule(const QString &name, double value, const ChartStroke &stroke)
{
    ChartMark mark;
    mark.kind = Kind::rule;
    mark.name = name;
    // A rule carries no points; its height lives in ruleValue alone.
    mark.ruleValue = value;
    mark.stroke = stroke;
    return mark;
}
