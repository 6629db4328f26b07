#pragma once

#include "HoldingsRecords.h"
#include "kit/SymbolName.h"
#include "kit/TableHeaderView.h"

#include <QAbstractButton>
#include <QColor>

class FuturesDataModel;
class TradingListSortButton;

// The column header of the holdings list, on the rows' grid. Its one control, the position
// long/short ratio's title, is a plain button showing the model's sort order by an icon after
// the title; a press steps the model's order (none → ascending → descending → none). Reads
// the order afresh on sync(). Main thread.
class TradingListHeaderView : public TableHeaderView
{
    Q_OBJECT

public:
    // The icon after the ratio's title for a sort order.
    struct SortIcon
    {
        SymbolName symbol;
        QColor color;
        double opacity;
    };

    explicit TradingListHeaderView(FuturesDataModel *model, QWidget *parent = nullptr);

    static SortIcon sortIcon(SortOrder order);

    // Shows the model's sort order.
    void sync();

    SortOrder shownSortOrder() const { return m_order; }
    QAbstractButton *sortButton() const;

    static QString ratioTitle() { return QStringLiteral("持仓量多空比"); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    FuturesDataModel *m_model;
    SortOrder m_order = SortOrder::none;
    TradingListSortButton *m_sortButton;
};
