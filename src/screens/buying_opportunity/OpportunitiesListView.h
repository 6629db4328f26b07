#pragma once

#include "BuyingOpportunityItemInline.h"

#include <QScrollArea>

#include <map>
#include <vector>

class OpportunityCardInline;

// The result list: one OpportunityCardInline per record, in the order given, 16 points apart
// inside 24 points of padding, in a vertically scrolling view. Cards are built only when
// their row comes into view and dropped once it is more than a screen away, so a list of
// any length costs what a few cards cost. Every card has the same height, so a row's place
// is known without building it. Main thread.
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
    // The top of row `index` in the scrolled content.
    int rowTop(size_t index) const;
    int rowHeight() const { return m_rowHeight; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void layoutRows();
    void buildVisibleRows();

    std::vector<BuyingOpportunityItemInline> m_opportunities;
    std::map<size_t, OpportunityCardInline *> m_cards;
    int m_rowHeight = 0;
    int m_minimumCardWidth = 0;
};
