/*
 * Puts the column titles on the same grid the rows use, so the header and the cells stay aligned
 * when FundingRateTableRowView::columns changes.
 */
#include "FundingRateTableHeaderView.h"

#include "FundingRateTableRowView.h"

FundingRateTableHeaderView::FundingRateTableHeaderView(QWidget *parent)
    : TableHeaderView(FundingRateTableRowView::columns(),
                      {QStringLiteral("合约"), QStringLiteral("资金费率"), QStringLiteral("费率百分比"),
                       QStringLiteral("下次交割时间"), QStringLiteral("风险等级")},
                      parent)
{
    setObjectName(QStringLiteral("fundingRateTableHeader"));
}
