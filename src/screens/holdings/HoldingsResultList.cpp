/*
 * Lays out the holdings rows under the column header and passes each new record list to the keyed
 * row base.
 */
#include "HoldingsResultList.h"

#include "TradingListHeaderView.h"
#include "TradingListRowView.h"
#include "kit/DesignSystem.h"

using namespace DesignSystem;

HoldingsResultList::HoldingsResultList(FuturesDataModel *model, QWidget *parent)
    : KeyedRowList(QMargins(int(Spacing::xl), 0, int(Spacing::xl), int(Spacing::xl)), int(Spacing::sm),
                   HoverRowFrame::overhang(), parent),
      m_header(new TradingListHeaderView(model))
{
    setObjectName(QStringLiteral("holdingsResultList"));
    setHeader(m_header);
    // The content never gets narrower than the header's preferred width plus both 32-point side
    // paddings; a 900-wide header gives 964.
    setMinimumContentWidth(m_header->sizeHint().width() + 2 * int(Spacing::xl));
}

void HoldingsResultList::setSymbols(const std::vector<SymbolData> &symbols)
{
    // All nine fields of every row are compared, so an identical list returns before any row
    // widget is touched.
    if (symbols == m_symbols)
        return;
    m_symbols = symbols;
    setRecords(m_symbols, &TradingListRowView::setSymbolData);
}
