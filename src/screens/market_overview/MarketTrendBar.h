#pragma once

#include <QWidget>

// The two-colour bar of the trend card: a rising and a falling segment side by side on a
// 6-point track that runs to the trailing edge, both ends rounded. The segments' widths are
// absolute (2.5 points per percentage point, so 100 % is 250 points) and not capped. Main thread.
class MarketTrendBar : public QWidget
{
    Q_OBJECT

public:
    explicit MarketTrendBar(QWidget *parent = nullptr);

    void setShares(double risingPercentage, double fallingPercentage);
    double risingWidth() const { return segmentWidth(m_risingPercentage); }
    double fallingWidth() const { return segmentWidth(m_fallingPercentage); }

    static constexpr double kPointsPerPercent = 2.5;
    static constexpr int kHeight = 6;
    static double segmentWidth(double percentage) { return percentage * kPointsPerPercent; }

    QSize sizeHint() const override { return {250, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_risingPercentage = 0;
    double m_fallingPercentage = 0;
};
