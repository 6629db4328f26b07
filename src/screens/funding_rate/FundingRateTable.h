#pragma once

#include "FundingRateData.h"
#include "FundingRateTableRowView.h"
#include "kit/KeyedRowList.h"

#include <string>
#include <vector>

class FundingRateTableHeaderView;

// The funding-rate screen's scrolling result table: the column header, then one row per record
// in the list's order (most negative rate first), 8 points apart, with 32 points of padding at
// the sides and the bottom. A row keeps its widget by symbol, so a list that grows one match at
// a time only moves the rows it already has. Main thread.
class FundingRateTable : public KeyedRowList
{
    Q_OBJECT

public:
    explicit FundingRateTable(QWidget *parent = nullptr);

    // Shows `records` in their order; the same list again changes nothing.
    void setRecords(const std::vector<FundingRateData> &records);

    const std::vector<FundingRateData> &records() const { return m_records; }
    FundingRateTableHeaderView *headerView() const { return m_header; }
    std::vector<FundingRateTableRowView *> rowViews() const { return rowsOf<FundingRateTableRowView>(); }
    FundingRateTableRowView *rowView(const std::string &symbol) const
    {
        return rowOf<FundingRateTableRowView>(symbol);
    }

private:
    FundingRateTableHeaderView *m_header;
    std::vector<FundingRateData> m_records;
};
