#pragma once

#include "kit/EmptyStateCard.h"

// What the funding-rate result shows when the last scan kept nothing: "未发现异常资金费率" and
// the filter, under a grey down-trend chart; after a failed scan, why it failed. Main thread.
class FundingRateEmptyStateView : public EmptyStateCard
{
    Q_OBJECT

public:
    explicit FundingRateEmptyStateView(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("未发现异常资金费率"); }
    static QString description()
    {
        return QStringLiteral("当前没有合约符合条件：\n24小时交易额 > 5000万USDT 且 资金费率 < 0%");
    }
};
