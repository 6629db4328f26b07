#pragma once

#include "BuyingOpportunityItemInline.h"
#include "OpportunityCardInline.h"

#include <QScrollArea>

#include <map>
#include <unordered_map>
#include <vector>

// The result list: one OpportunityCardInline per record, in the order given, 16 points apart
// inside 24 points of padding, in a vertically scrolling view. Cards are built only when
// their row comes into view and dropped once it is more than a screen away, so a list of
// any length costs what a few cards cost. Each row is as tall as its own card, and the
// column as wide as the widest card needs: a symbol in a taller or wider script gets the
// room its card asks for. A record's size is measured once, when it joins the list. Main
// thread.
class OpportunitiesListView : public QScrollArea
{
    Q_OBJECT

public:
    explicit OpportunitiesListView(QWidget *parent = nullptr);

    // Shows `opportunities`; a card whose row keeps the same record is kept.
    void setOpportunities(std::vector<BuyingOpportunityItemInline> opportunities);
    const std::vector<BuyingOpportunityItemInline> &opportunities() const { return m_opportunities; }

    // The cards built now, in row order.
    std::vector<OpportunityCardInline *> cards() const;
    // The top of row `index` in the scrolled content, and its height.
    int rowTop(size_t index) const { return m_rowTops[index]; }
    int rowHeight(size_t index) const { return m_rowSizes[index].height; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    using RowSize = OpportunityCardInline::Measure::Size;

    void measureRows();
    void layoutRows();
    void buildVisibleRows();
    // The row at content height `y`: the last one starting at or above it.
    size_t rowAt(int y) const;

    std::vector<BuyingOpportunityItemInline> m_opportunities;
    std::map<size_t, OpportunityCardInline *> m_cards;
    std::vector<RowSize> m_rowSizes;
    std::vector<int> m_rowTops;
    std::unordered_map<BuyingOpportunityItemInline, RowSize> m_measured;
    OpportunityCardInline::Measure m_measure;
    int m_minimumCardWidth = 0;
};
