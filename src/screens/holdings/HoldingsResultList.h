#pragma once

#include "HoldingsRecords.h"
#include "TradingListRowView.h"
#include "kit/KeyedRowList.h"

#include <vector>

class FuturesDataModel;
class TradingListHeaderView;

// The holdings screen's scrolling result list: the column header, then one row per record in
// the list's order, 8 points apart, with 32 points of padding at the sides and the bottom. A
// row keeps its widget by symbol, so a list that grows one match at a time or is re-sorted only
// moves the rows it already has. Main thread.
class HoldingsResultList : public KeyedRowList
{
    Q_OBJECT

public:
    explicit HoldingsResultList(FuturesDataModel *model, QWidget *parent = nullptr);

    // Shows `symbols` in their order; the same list again changes nothing.
    void setSymbols(const std::vector<SymbolData> &symbols);

    const std::vector<SymbolData> &symbols() const { return m_symbols; }
    TradingListHeaderView *headerView() const { return m_header; }
    std::vector<TradingListRowView *> rowViews() const { return rowsOf<TradingListRowView>(); }
    TradingListRowView *rowView(const std::string &symbol) const { return rowOf<TradingListRowView>(symbol); }

private:
    TradingListHeaderView *m_header;
    std::vector<SymbolData> m_symbols;
};
