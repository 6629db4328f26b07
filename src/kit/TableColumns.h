#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <vector>

class QPainter;

// The grid a result table's header and rows share, so titles stand above their values: one
// fixed-width column at the leading edge, a flexible gap, then a block of fixed-width columns
// against the trailing edge. Items stand `spacing` apart, the gap counting as an item, so the
// leading column and the block are at least two spacings apart; a row too narrow for that
// lets the block run past its trailing edge rather than over the leading column. Pure; any
// thread.
struct TableColumns
{
    double leadingWidth = 0;
    std::vector<double> trailingWidths;
    double spacing = 8;

    // Column 0 is the leading one, 1 and on the block's, as laid in `content` (a row inside
    // its padding), each the full height of `content`.
    QRectF column(std::size_t index, const QRectF &content) const;
    std::size_t count() const { return 1 + trailingWidths.size(); }
    // The narrowest content that holds every column apart from one another.
    double minimumWidth() const;
};

// Draws one cell's text in `cell` with `alignment`; a text wider than its cell is cut with an
// ellipsis at its end, so it never runs into the next column. Main thread.
void paintCellText(QPainter &painter, const QRectF &cell, const QString &text, const QFont &font,
                   const QColor &color, Qt::Alignment alignment);
