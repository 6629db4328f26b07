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
        if (index < opportunities.size() && index < m_opportunities.size()
            && opportunities[index] == m_opportunities[index]) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_cards.erase(it);
    }
    m_opportunities = std::move(opportunities);
    if (m_rowHeight == 0 && !m_opportunities.empty()) {
        // Every card is as tall as any other: its texts are one line each in fixed fonts.
        const OpportunityCardInline sample(m_opportunities.front());
        m_rowHeight = sample.sizeHint().height();
        m_minimumCardWidth = sample.minimumSizeHint().width();
    }
    layoutRows();
    buildVisibleRows();
}

std::vector<OpportunityCardInline *> OpportunitiesListView::cards() const
{
    std::vector<OpportunityCardInline *> list;
    list.reserve(m_cards.size());
    for (const auto &[index, card] : m_cards)
        list.push_back(card);
    return list;
}

int OpportunitiesListView::rowTop(size_t index) const
{
    return kPadding + int(index) * (m_rowHeight + kGap);
}

void OpportunitiesListView::layoutRows()
{
    const size_t count = m_opportunities.size();
    const int rows = count == 0 ? 0 : int(count) * m_rowHeight + int(count - 1) * kGap;
    const int width = std::max(viewport()->width(), m_minimumCardWidth + 2 * kPadding);
    widget()->resize(width, rows + 2 * kPadding);
    for (const auto &[index, card] : m_cards)
        card->setGeometry(kPadding, rowTop(index), width - 2 * kPadding, m_rowHeight);
}

void OpportunitiesListView::buildVisibleRows()
{
    if (m_opportunities.empty() || m_rowHeight == 0)
        return;
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int stride = m_rowHeight + kGap;
    const auto rowAt = [&](int y) { return std::clamp((y - kPadding) / stride, 0, int(m_opportunities.size()) - 1); };

    // Rows more than a screen away go; a short scroll back finds its cards still there.
    const int keepFrom = top - height;
    const int keepTo = top + 2 * height;
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        const int rowStart = rowTop(it->first);
        if (rowStart + m_rowHeight < keepFrom || rowStart > keepTo) {
            delete it->second;
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }

    const int width = widget()->width() - 2 * kPadding;
    for (int row = rowAt(top); row <= rowAt(top + height); ++row) {
        const size_t index = size_t(row);
        if (m_cards.count(index))
            continue;
        auto *card = new OpportunityCardInline(m_opportunities[index], widget());
        card->setGeometry(kPadding, rowTop(index), width, m_rowHeight);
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
