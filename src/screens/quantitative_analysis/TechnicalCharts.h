#pragma once

#include "QuantitativeAnalysisRecords.h"
#include "kit/DesignSystem.h"
#include "kit/charts/ChartSpec.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

class QWidget;

// A plotted value of a technical chart: the time of its bar and the value.
using TechnicalChartDataPoint = ChartDataPoint;

// The chart of a technical indicator card: for MACD a legend over the MACD and signal lines
// with the zero rule and the histogram under them, for any other indicator one line through
// its series. Every series ends at the last analysed bar: element k of L values stands at
// bar N - L + k of the N rows, and an element before bar 0 is not drawn. Main thread.
class TechnicalCharts
{
public:
    using Rows = std::vector<QuantitativeFactorData>;

    static constexpr int kLegendGap = int(DesignSystem::Spacing::sm);
    static constexpr int kLinesHeight = 120;
    static constexpr int kHistogramHeight = 80;
    // The height of the standard chart, which is that of a card's chart place.
    static constexpr int kStandardHeight = 120;

    // Whether the result gets the MACD chart: its name is exactly "MACD".
    static bool isMacd(const TechnicalIndicatorResult &result);

    // The series' values at the times of their bars.
    static QList<TechnicalChartDataPoint> placeSeries(const std::vector<double> &series, const Rows &rows);
    // The standard chart's points: the StochRSI series at its bars; none for another name.
    static QList<TechnicalChartDataPoint> getTechnicalChartData(const TechnicalIndicatorResult &result,
                                                                const Rows &rows);

    static ChartSpec macdLinesChart(const TechnicalIndicatorResult &result, const Rows &rows);
    static ChartSpec macdHistogramChart(const TechnicalIndicatorResult &result, const Rows &rows);
    static ChartSpec standardTechnicalChart(const TechnicalIndicatorResult &result, const Rows &rows);
    // "MACD: " and the current value.
    static QString macdLegendText(const TechnicalIndicatorResult &result);
    // The legend, then 8 points below it the lines chart over the histogram on their black,
    // outlined frame.
    static QWidget *macdChart(const TechnicalIndicatorResult &result, const Rows &rows);
    // What the MACD chart needs to show every part whole.
    static int macdChartHeight();

    // "MM-dd HH:mm" in local time, as the time axes read.
    static QString formatTimeLabel(const QDateTime &time);
    // The standard chart's value labels ("%.3f") and the MACD charts' ("%.4f").
    static QString formatValue(double value);
    static QString formatMacdValue(double value);
};
