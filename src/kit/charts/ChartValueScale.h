#pragma once

#include "kit/charts/ChartAxisMark.h"

#include <QList>

#include <functional>

// The value span of a chart and its value marks: the plotted values widened to a round step
// (1, 2 or 5 times a power of ten) that gives about the desired number of marks. Built once
// per chart; a plain value, any thread.
class ChartValueScale
{
public:
    using Formatter = std::function<QString(double)>;

    // Values that are not finite are left out. With `includesZero` the span reaches zero.
    // Without any value the span is 0 to 1.
    static ChartValueScale fit(const QList<double> &values, int desiredCount, bool includesZero);

    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    // Distance between two marks; 0 when the values are too far apart to be marked.
    double step() const { return m_step; }

    // The marks from the lower to the upper bound, one step apart, labelled by `format`
    // (the plain number when it is empty).
    QList<ChartAxisMark> marks(const Formatter &format = {}) const;

private:
    double m_lower = 0;
    double m_upper = 1;
    double m_step = 0;
    qint64 m_firstIndex = 0;
    qint64 m_lastIndex = 0;
};
