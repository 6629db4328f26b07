#pragma once

#include "MarketOverviewRecords.h"
#include "kit/ResultCardFrame.h"

#include <vector>

class MarketOverviewRowList;

// The first result card: the contracts that rose most since the day's open, each with its
// rank, last and open price, turnover, funding rate and the day's gain, in the order given
// (the card neither sorts nor cuts the list). Rows are matched by the entries' ids, so each
// new list from the model builds new rows. No input, no animation. Main thread.
class TopDailyGainersCard : public ResultCardFrame
{
    Q_OBJECT

public:
    explicit TopDailyGainersCard(std::vector<DailyGainerContract> gainers = {}, QWidget *parent = nullptr);

    const std::vector<DailyGainerContract> &gainers() const { return m_gainers; }
    void setGainers(std::vector<DailyGainerContract> gainers);

    MarketOverviewRowList *rowList() const { return m_rows; }

    static QString title() { return QStringLiteral("当日涨幅榜"); }
    static QString subtitle() { return QStringLiteral("当日涨幅前6的合约"); }

private:
    std::vector<DailyGainerContract> m_gainers;
    MarketOverviewRowList *m_rows;
};
