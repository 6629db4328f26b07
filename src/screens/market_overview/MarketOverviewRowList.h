#pragma once

#include "kit/SymbolName.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QVBoxLayout;

// The content of a list card: its rows 8 points apart, or, for an empty list, the empty
// state (a large grey icon over "暂无数据"). Rows are matched across updates by a key: a
// row whose key is still there keeps its widget and only gets new texts. Main thread.
class MarketOverviewRowList : public QWidget
{
    Q_OBJECT

public:
    explicit MarketOverviewRowList(SymbolName emptyIcon, QWidget *parent = nullptr);

    // `keys` in display order; `makeRow` builds a new row, `fillRow(row, index)` writes the
    // texts of entry `index` into it (new and kept rows alike).
    void setRows(const std::vector<QString> &keys, const std::function<QWidget *()> &makeRow,
                 const std::function<void(QWidget *, size_t)> &fillRow);

    // The rows in display order.
    std::vector<QWidget *> rows() const;
    bool isShowingEmptyState() const;

    static QString emptyText() { return QStringLiteral("暂无数据"); }

private:
    QWidget *m_emptyState;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    std::vector<std::pair<QString, QWidget *>> m_rows;
};
