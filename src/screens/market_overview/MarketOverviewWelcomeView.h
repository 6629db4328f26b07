#pragma once

#include "kit/WelcomeCard.h"

#include <functional>

// What the market overview shows before it has any data: the emblem, the title, a two-line
// description and, apart from them, the "立即扫描" button, which grows by 5 % under the pointer
// and whose press runs `onScanTapped`. Centred in all the room it is given; the free height is
// shared equally above the emblem, between the texts and the button, and below the button.
// Main thread.
class MarketOverviewWelcomeView : public WelcomeCard
{
    Q_OBJECT

public:
    explicit MarketOverviewWelcomeView(std::function<void()> onScanTapped, QWidget *parent = nullptr);

    bool isHovered() const;

    static QString title() { return QStringLiteral("市场全局监控"); }
    static QString description() { return QStringLiteral("监控高交易量合约、当日涨幅榜\n和市场涨跌统计"); }
    static QString scanText() { return QStringLiteral("立即扫描"); }

private:
    std::function<void()> m_onScanTapped;
};
