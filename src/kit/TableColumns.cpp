/*
 * Lays out the grid shared by a result table's header and rows, and draws one cell's text.
 * minimumWidth adds up the columns and spacings. column places the leading column at the left and
 * the trailing block flush right, clamped so the block never crosses the leading column.
 * paintCellText draws single-line, elided text into one of those rectangles.
 */
#include "TableColumns.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <numeric>

double TableColumns::minimumWidth() const
{
    const double block = std::accumulate(trailingWidths.begin(), trailingWidths.end(), 0.0);
    // The gap counts as an item, so n trailing columns need n + 1 spacings: leading 100, trailing
    // {40, 60} and spacing 8 give 100 + 100 + 24 = 224.
    return leadingWidth + block + spacing * double(trailingWidths.size() + 1);
}

QRectF TableColumns::column(std::size_t index, const QRectF &content) const
{
    if (index == 0)
        return {content.left(), content.top(), leadingWidth, content.height()};
    // The block is the trailing widths plus the spacings between them: 224 - 100 - 16 = 108 = 40 +
    // 8 + 60.
    const double block = minimumWidth() - leadingWidth - 2 * spacing;
    // Flush right when there is room; in a narrower row the block starts two spacings past the
    // leading column and runs past the right edge instead.
    const double blockStart = std::max(content.right() - block, content.left() + leadingWidth + 2 * spacing);
    double x = blockStart;
    for (std::size_t i = 0; i + 1 < index && i < trailingWidths.size(); ++i)
        x += trailingWidths[i] + spacing;
    // An index past the last trailing column gets a zero-width rectangle after the block instead
    // of an out-of-range read.
    const double width = index <= trailingWidths.size() ? trailingWidths[index - 1] : 0.0;
    return {x, content.top(), width, content.height()};
}

void paintCellText(QPainter &painter, const QRectF &cell, const QString &text, const QFont &font,
                   const QColor &color, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(font);
    // Text is elided only when it is wider than the cell; text that fits is drawn unchanged.
    const QString shown = metrics.horizontalAdvance(text) > cell.width()
                              ? metrics.elidedText(text, Qt::ElideRight, cell.width())
                              : text;
    painter.setFont(font);
    painter.setPen(color);
    // Vertical centring is always added to the caller's horizontal alignment.
    painter.drawText(cell, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}
