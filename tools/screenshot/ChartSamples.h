#pragma once

#include "kit/charts/ChartSpec.h"

#include <QList>

class QWidget;

// Charts of the two analysis screens over synthetic four-hour rows, for the gallery page and
// the chart benchmark. Deterministic: the same rows every run. Main thread.
namespace ChartSamples {

// The six factor charts: volume and open interest as bars (open interest misses some rows),
// volatility, funding rate and the two long/short ratios as lines over areas.
QList<ChartSpec> factorCharts(int rows);

// The StochRSI line of the standard indicator chart.
ChartSpec standardIndicatorChart(int rows);

// The MACD lines and signal line over the zero rule, and the histogram under them.
struct MacdCharts
{
    ChartSpec lines;
    ChartSpec histogram;
    double currentValue = 0;
};
MacdCharts macdCharts(int rows);

// The legend row over the two MACD charts stacked on their black, outlined frame.
QWidget *macdChart(const MacdCharts &charts, QWidget *parent = nullptr);

} // namespace ChartSamples
