#pragma once

#include "TableColumns.h"

#include <QStringList>
#include <QWidget>

// A result table's column header: the titles on the table's grid, the first at the leading edge
// and the others centred in their columns, in the medium subheadline font and the secondary
// text colour, inside 24 points of padding at the sides and 16 above and below, on a rounded
// panel (radius 12) in the elevated surface colour. No border and no hover. A column whose
// title is empty is left to a control the owner places in columnRect(). Main thread.
class TableHeaderView : public QWidget
{
    Q_OBJECT

public:
    TableHeaderView(TableColumns columns, QStringList titles, QWidget *parent = nullptr);

    const QStringList &titles() const { return m_titles; }
    const TableColumns &columns() const { return m_columns; }
    // Where column `index` stands in the widget.
    QRectF columnRect(std::size_t index) const;

    static QFont titleFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF contentRect() const;

    TableColumns m_columns;
    QStringList m_titles;
};
