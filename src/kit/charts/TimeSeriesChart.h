#pragma once

#include "kit/charts/ChartSpec.h"
#include "kit/charts/ChartTimeScale.h"
#include "kit/charts/ChartValueScale.h"

#include <QChartView>
#include <QList>

class QLineSeries;
class TextLabel;

// A chart of values over time, built once from its spec: the marks become Qt Charts series,
// the axes carry the marks of the time and value scales, and nothing animates. A chart with
// no plottable point shows its axes, rules and background with "暂无数据" in the middle of the
// plot. Transparent around its background; nothing scrolls or zooms. Main thread.
class TimeSeriesChart : public QChartView
{
    Q_OBJECT

public:
    static const QString kEmptyText;

    explicit TimeSeriesChart(ChartSpec spec, QWidget *parent = nullptr);

    const ChartSpec &spec() const { return m_spec; }
    const ChartTimeScale &timeScale() const { return m_timeScale; }
    const ChartValueScale &valueScale() const { return m_valueScale; }
    // No mark has a point to draw.
    bool isEmpty() const { return m_empty; }

    // Room added left and right of the plot, on top of the margins it was made with, so that
    // charts stacked one over another can line their plots up (ChartStack does).
    void setExtraPlotRoom(int left, int right);
    // The plot as the chart lays it out without that added room.
    QRectF ownPlotArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The background it was made with, behind plot and axes, with continuous corners.
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A line or rule whose gradient pen spans its points: it is laid anew when the plot moves.
    struct GradientStroke
    {
        QLineSeries *series;
        ChartStroke stroke;
        double firstPosition;
        double lastPosition;
        double lowestValue;
        double highestValue;
    };

    void buildAxes();
    void buildMarks();
    void addBars(const ChartMark &mark, const QList<ChartDataPoint> &points);
    void addLine(const ChartMark &mark, const QList<ChartDataPoint> &points);
    void addArea(const ChartMark &mark, const QList<ChartDataPoint> &points);
    void addRule(const ChartMark &mark);
    QLineSeries *addStrokedLine(const ChartMark &mark, const QList<QPointF> &positions);
    void attach(QAbstractSeries *series);
    void followPlotArea();

    ChartSpec m_spec;
    QList<QList<ChartDataPoint>> m_plotted; // the drawable points of each mark
    bool m_empty = true;
    ChartTimeScale m_timeScale;
    ChartValueScale m_valueScale;
    QAbstractAxis *m_timeAxis = nullptr;
    QAbstractAxis *m_valueAxis = nullptr;
    QList<GradientStroke> m_gradientStrokes;
    TextLabel *m_emptyLabel = nullptr;
    QMargins m_margins;
    int m_extraLeft = 0;
    int m_extraRight = 0;
};
