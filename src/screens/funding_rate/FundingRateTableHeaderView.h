#pragma once

#include "kit/TableHeaderView.h"

// The column header of the funding-rate table, on the rows' grid: "合约", "资金费率",
// "费率百分比", "下次交割时间", "风险等级". No control; reads no model. Main thread.
class FundingRateTableHeaderView : public TableHeaderView
{
    Q_OBJECT

public:
    explicit FundingRateTableHeaderView(QWidget *parent = nullptr);
};
