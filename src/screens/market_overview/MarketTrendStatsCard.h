#pragma once

#include "kit/ResultCardFrame.h"

#include <cstdint>

class MarketTrendBar;
class TextLabel;

// The third result card: how many contracts rose and fell, how many were counted, the
// rising and falling shares in percent and a two-colour bar of them. Divides by whatever
// total it is given (a total of 0 or less gives shares of 0). No input, no animation.
// Main thread.
class MarketTrendStatsCard : public ResultCardFrame
{
    Q_OBJECT

public:
    MarketTrendStatsCard(int64_t risingCount = 0, int64_t fallingCount = 0, int64_t totalCount = 0,
                         QWidget *parent = nullptr);

    void setCounts(int64_t risingCount, int64_t fallingCount, int64_t totalCount);

    int64_t risingCount() const { return m_risingCount; }
    int64_t fallingCount() const { return m_fallingCount; }
    int64_t totalCount() const { return m_totalCount; }
    double risingPercentage() const { return share(m_risingCount, m_totalCount); }
    double fallingPercentage() const { return share(m_fallingCount, m_totalCount); }

    // `count` of `total` in percent, unrounded; 0 for a total of 0 or less.
    static double share(int64_t count, int64_t total);

    MarketTrendBar *bar() const { return m_bar; }

    static QString title() { return QStringLiteral("市场涨跌统计"); }
    static QString subtitle() { return QStringLiteral("当日合约涨跌数量统计"); }

private:
    void showCounts();

    int64_t m_risingCount = 0;
    int64_t m_fallingCount = 0;
    int64_t m_totalCount = 0;
    TextLabel *m_risingCountText;
    TextLabel *m_risingShareText;
    TextLabel *m_fallingCountText;
    TextLabel *m_fallingShareText;
    TextLabel *m_totalCountText;
    MarketTrendBar *m_bar;
};
