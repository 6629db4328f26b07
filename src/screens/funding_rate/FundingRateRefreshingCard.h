#pragma once

#include <QWidget>

class LoadingIndicatorView;

// The card over the dimmed table while the funding-rate scan reruns: a spinning indicator in the
// primary colour above "正在刷新数据...", on a rounded panel (radius 16) in the surface colour at
// 90 %. The indicator turns only while the card is shown. Main thread.
class FundingRateRefreshingCard : public QWidget
{
    Q_OBJECT

public:
    explicit FundingRateRefreshingCard(QWidget *parent = nullptr);

    LoadingIndicatorView *indicator() const { return m_indicator; }

    static QString text() { return QStringLiteral("正在刷新数据..."); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LoadingIndicatorView *m_indicator;
};
