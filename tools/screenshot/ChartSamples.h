#pragma once

#include "analysis/TechnicalRecords.h"
#include "kit/charts/ChartSpec.h"

#include <QList>

#include <vector>

class QWidget;

// The charts of the two analysis screens, made by the screens' own chart code over synthetic
// four-hour rows, for the gallery page and the chart benchmark. Deterministic: the same rows
// every run. Main thread.
namespace ChartSamples {

// The six factor charts: volume and open interest as bars (open interest misses some rows),
// volatility, funding rate and the two long/short ratios as lines over areas.
QList<ChartSpec> factorCharts(int rows);

// The StochRSI line of the standard indicator chart.
ChartSpec standardIndicatorChart(int rows);

// A MACD result and the rows it was computed from.
struct MacdCharts
{
    TechnicalIndicatorResult result;
    std::vector<QuantitativeFactorData> rows;
};
MacdCharts macdCharts(int rows);

// The legend row over the MACD lines and histogram stacked on their black, outlined frame.
QWidget *macdChart(const MacdCharts &charts, QWidget *parent = nullptr);

} // namespace ChartSamples
