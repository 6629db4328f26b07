#pragma once

#include "kit/EmptyStateCard.h"

// What the holdings result shows when the last scan kept nothing: "未发现交易机会" and the
// filter, under a grey magnifying glass; after a failed scan, why it failed. Main thread.
class EmptyStateView : public EmptyStateCard
{
    Q_OBJECT

public:
    explicit EmptyStateView(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("未发现交易机会"); }
    static QString description()
    {
        return QStringLiteral("当前没有符合条件的合约：\n多空比 < 1 且 24小时成交量 > 1000万 USDT");
    }
};
