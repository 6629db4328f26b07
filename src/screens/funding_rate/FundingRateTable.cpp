/*
 * The result table is a KeyedRowList with the column header on top. Its minimum width is the
 * header's width plus the side padding on both sides, and its rows are updated through
 * FundingRateTableRowView::setFundingData.
 */
#include "FundingRateTable.h"

#include "FundingRateTableHeaderView.h"
#include "FundingRateTableRowView.h"
#include "kit/DesignSystem.h"

using namespace DesignSystem;

FundingRateTable::FundingRateTable(QWidget *parent)
    : KeyedRowList(QMargins(int(Spacing::xl), 0, int(Spacing::xl), int(Spacing::xl)), int(Spacing::sm),
                   HoverRowFrame::overhang(), parent),
      m_header(new FundingRateTableHeaderView)
{
    setObjectName(QStringLiteral("fundingRateTable"));
    setHeader(m_header);
    setMinimumContentWidth(m_header->sizeHint().width() + 2 * int(Spacing::xl));
}

void FundingRateTable::setRecords(const std::vector<FundingRateData> &records)
{
    // An equal list returns early, so the stored copy and the rows are left untouched.
    if (records == m_records)
        return;
    m_records = records;
    KeyedRowList::setRecords(m_records, &FundingRateTableRowView::setFundingData);
}
