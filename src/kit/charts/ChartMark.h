#pragma once

#include "kit/charts/ChartFill.h"
#include "kit/charts/ChartStroke.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One plotted value: its time in seconds since the epoch and the value. Any thread.
struct ChartDataPoint
{
    qint64 timestamp = 0;
    double value = 0;

    ChartDataPoint() = default;
    ChartDataPoint(qint64 timestamp, double value) : timestamp(timestamp), value(value) {}
    ChartDataPoint(const QDateTime &timestamp, double value) : timestamp(timestamp.toSecsSinceEpoch()), value(value) {}

    bool operator==(const ChartDataPoint &) const = default;
};

// One kind of mark drawn over a chart's points: bars from zero, a line, a line over the area
// between it and zero, or a horizontal rule across the whole plot. A plain value, any thread.
//
// Points are drawn in the order given; a point whose value is not finite, or whose time is
// not a plottable date, is not drawn. The name says which data the mark plots; it shows
// nowhere on the chart.
struct ChartMark
{
    enum class Kind { bars, line, lineOverArea, rule };

    Kind kind = Kind::line;
    QString name;
    QList<ChartDataPoint> points;
    // The height of a rule.
    double ruleValue = 0;
    // Bars (those below zero too unless `negativeFill` is set) and the area under a line.
    ChartFill fill;
    std::optional<ChartFill> negativeFill;
    // A line and a rule.
    ChartStroke stroke;

    static ChartMark bars(const QString &name, QList<ChartDataPoint> points, const ChartFill &fill);
    // Bars filled by their sign: `nonNegative` from zero up, `negative` below zero.
    static ChartMark signedBars(const QString &name, QList<ChartDataPoint> points, const ChartFill &nonNegative,
                                const ChartFill &negative);
    static ChartMark line(const QString &name, QList<ChartDataPoint> points, const ChartStroke &stroke);
    // The area is drawn first, the line over it.
    static ChartMark lineOverArea(const QString &name, QList<ChartDataPoint> points, const ChartStroke &line,
                                  const ChartFill &area);
    static ChartMark rule(const QString &name, double value, const ChartStroke &stroke);
};
