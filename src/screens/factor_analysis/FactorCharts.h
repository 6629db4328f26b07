#pragma once

#include "FactorAnalysisRecords.h"
#include "kit/charts/ChartSpec.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The chart of a factor result card: the factor's series from the analysed rows and its
// chart — bars for volume and open interest, a line over a shaded area for volatility, the
// funding rate and the two long/short ratios — with the axis label formats. A series holds
// only what the rows hold: an empty one gives an empty chart that says so. Main thread (the
// series functions write console lines).
class FactorCharts
{
public:
    using Rows = std::vector<FactorData>;

    // Volume of every row, or the open interest of the rows that have one.
    static QList<ChartDataPoint> getChartData(const QString &factorName, const Rows &rows);
    static QList<ChartDataPoint> getVolatilityChartData(const Rows &rows);
    // In percent.
    static QList<ChartDataPoint> getFundingRateChartData(const Rows &rows);
    // The account or the position long/short ratio, by the factor's name.
    static QList<ChartDataPoint> getRatioChartData(const QString &factorName, const Rows &rows);

    static ChartSpec factorBarChart(const QString &factorName, const Rows &rows);
    static ChartSpec volatilityLineChart(const Rows &rows);
    static ChartSpec fundingRateLineChart(const Rows &rows);
    static ChartSpec ratioLineChart(const QString &factorName, const Rows &rows);

    // Whether a card of the factor shows a chart: the six factor names have one.
    static bool hasChart(const QString &factorName);
    // The chart a card shows for the factor; none for a name without one.
    static std::optional<ChartSpec> chartFor(const QString &factorName, const Rows &rows);

    // Value axis labels: volume-like amounts with K, M or B; a percentage with two places;
    // a funding rate in percent with four; a ratio with three.
    static QString formatValue(double value);
    static QString formatVolatilityValue(double value);
    static QString formatPercentageValue(double value);
    static QString formatRatioValue(double value);
    // "MM-dd HH:mm" in local time, as the time axis reads.
    static QString formatTimeLabel(const QDateTime &time);
};
