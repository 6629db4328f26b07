#pragma once

#include "MarketOverviewRecords.h"
#include "kit/ResultCardFrame.h"

#include <vector>

class MarketOverviewRowList;

// The second result card: the contracts with at least a billion USDT of turnover, each with
// its turnover, 24-hour change, the day's change and funding rate, every signed value
// coloured by its sign, in the order given and without a limit. Rows are matched by symbol,
// so a contract that stays keeps its row while its texts change. Main thread.
class HighVolumeContractsCard : public ResultCardFrame
{
    Q_OBJECT

public:
    explicit HighVolumeContractsCard(std::vector<HighVolumeContract> contracts = {}, QWidget *parent = nullptr);

    const std::vector<HighVolumeContract> &contracts() const { return m_contracts; }
    void setContracts(std::vector<HighVolumeContract> contracts);

    MarketOverviewRowList *rowList() const { return m_rows; }

    static QString title() { return QStringLiteral("高交易量合约"); }
    static QString subtitle() { return QStringLiteral("24小时交易额超过10亿USDT"); }

private:
    std::vector<HighVolumeContract> m_contracts;
    MarketOverviewRowList *m_rows;
};
