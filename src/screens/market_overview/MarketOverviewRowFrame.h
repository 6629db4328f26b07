#pragma once

#include <QWidget>

class QHBoxLayout;

// The background of one list row: a raised rounded panel holding the row's columns 16
// points apart, with 16 points of padding at the sides and 8 at top and bottom. Main thread.
class MarketOverviewRowFrame : public QWidget
{
    Q_OBJECT

public:
    explicit MarketOverviewRowFrame(QWidget *parent = nullptr);

protected:
    QHBoxLayout *rowLayout() const { return m_layout; }
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_layout;
};
