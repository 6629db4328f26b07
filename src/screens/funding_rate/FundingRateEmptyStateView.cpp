/*
 * Builds the empty-state card from the class's title and description under the down-trend symbol.
 */
#include "FundingRateEmptyStateView.h"

FundingRateEmptyStateView::FundingRateEmptyStateView(QWidget *parent)
    : EmptyStateCard("chart.line.downtrend.xyaxis", title(), description(), parent)
{
    setObjectName(QStringLiteral("fundingRateEmptyStateView"));
}
