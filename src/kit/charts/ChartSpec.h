#pragma once

#include "kit/charts/ChartMark.h"
#include "kit/charts/ChartStroke.h"
#include "kit/charts/ChartTimeScale.h"
#include "kit/charts/ChartValueScale.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QTimeZone>

#include <optional>

// The horizontal (time) axis of a chart: hidden, or along the bottom edge with about
// `desiredMarkCount` marks labelled "MM-dd HH:mm" in `zone` (invalid: the machine's local
// time). Any thread.
struct ChartTimeAxis
{
    bool visible = true;
    int desiredMarkCount = 6;
    ChartStroke gridLine;
    QColor labelColor;
    QTimeZone zone;
    // The scale to plot on in place of one fitted to the chart's own times: charts stacked
    // one over another take the same one, so that they stand bar for bar.
    std::optional<ChartTimeScale> scale;

    ChartTimeAxis();
};

// The vertical (value) axis of a chart: hidden, or along the trailing edge with about
// `desiredMarkCount` marks labelled by `format`. Any thread.
struct ChartValueAxis
{
    bool visible = true;
    int desiredMarkCount = 5;
    ChartStroke gridLine;
    QColor labelColor;
    ChartValueScale::Formatter format;
    // The span reaches zero whatever the values.
    bool includesZero = true;

    ChartValueAxis();
};

// Everything a time-series chart draws: its marks, in drawing order, its two axes, and the
// rounded fill behind the whole chart, plot and axes (none when transparent). Any thread.
struct ChartSpec
{
    QList<ChartMark> marks;
    ChartTimeAxis timeAxis;
    ChartValueAxis valueAxis;
    QColor background;
    double cornerRadius = 0;
    // Room between the chart's edges and its plot and labels. Unset: half a value label's
    // height above and below the plot, so that the top and bottom labels show whole.
    std::optional<QMargins> margins;

    ChartSpec();

    // The thin grid line at each mark of a chart that asks for no other.
    static ChartStroke defaultGridLine();
};
