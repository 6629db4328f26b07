/*
 * Lays the symbol's square, the gap and the text advance out as one row: size() sums them, and
 * paint() uses the same sums to centre the row across `area` and each part down it.
 */
#include "SymbolLabel.h"

#include "SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

QSizeF SymbolLabel::size() const
{
    const QFontMetricsF metrics(font);
    double width = metrics.horizontalAdvance(text);
    double height = metrics.height();
    if (symbol) {
        const double side = SymbolName::boxSize(symbolPointSize);
        // No gap without text, so a symbol alone measures just its square.
        width += side + (text.isEmpty() ? 0 : spacing);
        height = std::max(height, side);
    }
    return {width, height};
}

void SymbolLabel::paint(QPainter &painter, const QRectF &area, const QColor &color) const
{
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const double side = symbol ? SymbolName::boxSize(symbolPointSize) : 0.0;
    const double gap = symbol && !text.isEmpty() ? spacing : 0.0;
    // With a centre at 100, a 19-unit square, a gap of 8 and a 40-unit text, the row starts at 100
    // − 67 / 2 = 66.5.
    double x = area.center().x() - (side + gap + textWidth) / 2.0;
    if (symbol) {
        SymbolImage::paint(painter, QRectF(x, area.center().y() - side / 2.0, side, side), *symbol, symbolPointSize,
                           symbolWeight, color);
        x += side + gap;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(x, area.top(), textWidth + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}
