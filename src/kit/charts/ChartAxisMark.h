#pragma once

#include <QString>

// One mark of a chart axis: where it stands, in the axis's own units, and the text beside it.
// A plain value, any thread.
struct ChartAxisMark
{
    double position = 0;
    QString label;

    bool operator==(const ChartAxisMark &) const = default;
};
