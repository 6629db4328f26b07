/*
 * Shows the records as a virtual column of cards on a fixed-size content widget. setOpportunities
 * keeps each card whose index still holds an equal record. Then measureRows, layoutRows and
 * buildVisibleRows run in that order, each reading what the one before filled: sizes and tops,
 * then the content size, then the cards in view. Resizes and vertical scrolls repeat the last two
 * steps. m_cards maps a row index to a card parented to the content widget, and m_rowTops ascends,
 * which rowAt relies on.
 */
#include "OpportunitiesListView.h"

#include "OpportunityCardInline.h"
#include "kit/DesignSystem.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

using namespace DesignSystem;

namespace {

constexpr int kPadding = int(Spacing::lg);
constexpr int kGap = int(Spacing::md);

} // namespace

OpportunitiesListView::OpportunitiesListView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("opportunitiesListView"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("opportunitiesListContent"));
    content->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    // The content's size is the list's, set here; the area only scrolls it.
    setWidgetResizable(false);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void OpportunitiesListView::setOpportunities(std::vector<BuyingOpportunityItemInline> opportunities)
{
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        const size_t index = it->first;
        // A card stays only when both lists have a record at its index and the two records are
        // equal.
        if (index < opportunities.size() && index < m_opportunities.size()
            && opportunities[index] == m_opportunities[index]) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_cards.erase(it);
    }
    m_opportunities = std::move(opportunities);
    measureRows();
    layoutRows();
    buildVisibleRows();
}

void OpportunitiesListView::measureRows()
{
    // Records already measured keep their size; only new ones are measured.
    std::unordered_map<BuyingOpportunityItemInline, RowSize> measured;
    m_rowSizes.clear();
    m_rowSizes.reserve(m_opportunities.size());
    m_rowTops.clear();
    m_rowTops.reserve(m_opportunities.size());
    m_minimumCardWidth = 0;
    int top = kPadding;
    for (const BuyingOpportunityItemInline &record : m_opportunities) {
        const auto known = m_measured.find(record);
        const RowSize size = known != m_measured.end() ? known->second : m_measure(record);
        measured.emplace(record, size);
        m_rowSizes.push_back(size);
        m_rowTops.push_back(top);
        // Heights 100 and 120 give tops 24 and 140, and the next row would start at 276.
        top += size.height + kGap;
        m_minimumCardWidth = std::max(m_minimumCardWidth, size.minimumWidth);
    }
    m_measured = std::move(measured);
}

std::vector<OpportunityCardInline *> OpportunitiesListView::cards() const
{
    std::vector<OpportunityCardInline *> list;
    list.reserve(m_cards.size());
    for (const auto &[index, card] : m_cards)
        list.push_back(card);
    return list;
}

size_t OpportunitiesListView::rowAt(int y) const
{
    const auto after = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), y);
    // upper_bound finds the first top below y; the row before it is the answer. With tops 24 and
    // 140, y = 130 gives row 0, and y = 10, inside the top padding, also gives row 0.
    return after == m_rowTops.begin() ? 0 : size_t(after - m_rowTops.begin()) - 1;
}

void OpportunitiesListView::layoutRows()
{
    const size_t count = m_opportunities.size();
    // This is the span from the first row's top to the last row's bottom. With tops 24 and 140 and
    // heights 100 and 120 it is 236, so the content is 284 tall.
    const int rows = count == 0 ? 0 : m_rowTops.back() + m_rowSizes.back().height - kPadding;
    // The content is wider than the viewport only when the widest card's minimum needs it, which
    // brings up the horizontal scroll bar.
    const int width = std::max(viewport()->width(), m_minimumCardWidth + 2 * kPadding);
    widget()->resize(width, rows + 2 * kPadding);
    for (const auto &[index, card] : m_cards)
        card->setGeometry(kPadding, rowTop(index), width - 2 * kPadding, rowHeight(index));
}

void OpportunitiesListView::buildVisibleRows()
{
    if (m_opportunities.empty())
        return;
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();

    // Rows more than a screen away go; a short scroll back finds its cards still there.
    const int keepFrom = top - height;
    // With top 1000 and height 500, rows touching 500..2000 keep their cards.
    const int keepTo = top + 2 * height;
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        const int rowStart = rowTop(it->first);
        if (rowStart + rowHeight(it->first) < keepFrom || rowStart > keepTo) {
            delete it->second;
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }

    const int width = widget()->width() - 2 * kPadding;
    // Builds from the row at the viewport's top edge to the row at its bottom edge, both included.
    for (size_t index = rowAt(top), last = rowAt(top + height); index <= last; ++index) {
        if (m_cards.count(index))
            continue;
        auto *card = new OpportunityCardInline(m_opportunities[index], widget());
        card->setGeometry(kPadding, rowTop(index), width, rowHeight(index));
        // A child added after its parent is shown stays hidden until it is shown itself.
        card->show();
        m_cards.emplace(index, card);
    }
}

void OpportunitiesListView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutRows();
    buildVisibleRows();
}

bool OpportunitiesListView::viewportEvent(QEvent *event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    // The viewport narrows when the scroll bar appears, without a resize of the area.
    if (event->type() == QEvent::Resize) {
        layoutRows();
        buildVisibleRows();
    }
    return handled;
}

void OpportunitiesListView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (dy != 0)
        buildVisibleRows();
}
