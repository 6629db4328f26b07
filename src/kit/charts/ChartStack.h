#pragma once

#include "kit/charts/ChartStroke.h"

#include <QColor>
#include <QList>
#include <QWidget>

// Charts one above the other, each at its own fixed height and a fixed gap apart, on one
// rounded fill with an outline around them all. However tall the stack is made, the charts
// keep their heights and places: extra height stays empty below them, too little cuts off the
// bottom. The plots of its time-series charts share their left and right edges, whatever room
// each chart's labels take, so that charts on one time scale stand point for point. The
// charts should be transparent so the fill shows through. Main thread.
class ChartStack : public QWidget
{
    Q_OBJECT

public:
    explicit ChartStack(int spacing = 0, QWidget *parent = nullptr);

    // Takes the chart and gives it `height` for good, below the charts added before.
    void addChart(QWidget *chart, int height);
    void setFrame(const QColor &fill, double cornerRadius, const ChartStroke &outline);

    int spacing() const { return m_spacing; }
    QColor fill() const { return m_fill; }
    double cornerRadius() const { return m_cornerRadius; }
    ChartStroke outline() const { return m_outline; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Entry
    {
        QWidget *chart;
        int height;
    };

    int chartsHeight() const;
    void placeCharts();
    void alignPlots();

    int m_spacing;
    QList<Entry> m_charts;
    QColor m_fill;
    double m_cornerRadius = 0;
    ChartStroke m_outline;
};
