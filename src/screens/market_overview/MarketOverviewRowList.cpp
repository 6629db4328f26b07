/*
 * Shows either a list card's rows or its empty state, never both. setRows reuses row widgets by
 * key: each current row is taken out of the layout, a row whose key is asked for again is kept,
 * new keys get a row from makeRow, and rows left over are deleted. Every row in the new list, kept
 * or new, is passed to fillRow with its index and re-added in key order.
 */
#include "MarketOverviewRowList.h"

#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QVBoxLayout>

#include <map>

using namespace DesignSystem;

MarketOverviewRowList::MarketOverviewRowList(SymbolName emptyIcon, QWidget *parent)
    : QWidget(parent), m_emptyState(new QWidget), m_list(new QWidget), m_listLayout(new QVBoxLayout(m_list))
{
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, int(Spacing::xl), 0, int(Spacing::xl));
    empty->setSpacing(int(Spacing::md));
    auto *icon = new SymbolImage(emptyIcon, 40, QFont::Normal, Colors::textTertiary());
    icon->setObjectName(QStringLiteral("emptyStateIcon"));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new TextLabel(emptyText(), Typography::subheadline(), Colors::textSecondary());
    text->setObjectName(QStringLiteral("emptyStateText"));
    empty->addWidget(text, 0, Qt::AlignHCenter);

    m_list->setObjectName(QStringLiteral("rowList"));
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(int(Spacing::sm));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_emptyState);
    column->addWidget(m_list);
    // The widget starts in the empty state until the first setRows.
    m_list->hide();
}

void MarketOverviewRowList::setRows(const std::vector<QString> &keys, const std::function<QWidget *()> &makeRow,
                                    const std::function<void(QWidget *, size_t)> &fillRow)
{
    // Rows still wanted are taken over by key; a key listed twice takes a second row.
    std::multimap<QString, QWidget *> spare;
    // Every row leaves the layout first, so re-adding them in key order puts them in display
    // order.
    for (const auto &[key, row] : m_rows) {
        m_listLayout->removeWidget(row);
        spare.emplace(key, row);
    }
    std::vector<std::pair<QString, QWidget *>> rows;
    rows.reserve(keys.size());
    for (size_t index = 0; index < keys.size(); ++index) {
        QWidget *row = nullptr;
        // Example: old keys [A, B] and new keys [B, C]: B's widget is kept, C's is built and A's
        // is deleted.
        if (const auto kept = spare.find(keys[index]); kept != spare.end()) {
            row = kept->second;
            spare.erase(kept);
        } else {
            row = makeRow();
        }
        fillRow(row, index);
        m_listLayout->addWidget(row);
        rows.emplace_back(keys[index], row);
    }
    // Only rows no key asked for remain here.
    for (const auto &[key, row] : spare)
        delete row;
    m_rows = std::move(rows);

    const bool empty = m_rows.empty();
    m_emptyState->setVisible(empty);
    m_list->setVisible(!empty);
}

std::vector<QWidget *> MarketOverviewRowList::rows() const
{
    std::vector<QWidget *> rows;
    rows.reserve(m_rows.size());
    for (const auto &entry : m_rows)
        rows.push_back(entry.second);
    return rows;
}

bool MarketOverviewRowList::isShowingEmptyState() const
{
    // Tested relative to this widget, so the answer holds even while the card itself is not on
    // screen.
    return m_emptyState->isVisibleTo(this);
}
