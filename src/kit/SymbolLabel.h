#pragma once

#include "SymbolName.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// A button's label: an optional symbol at a system-font size and weight, then a text, `spacing`
// apart, centred as one row. Measures and draws; keeps nothing between paints. Any thread for
// the measuring, the main thread for drawing.
struct SymbolLabel
{
    std::optional<SymbolName> symbol;
    double symbolPointSize = 16;
    QFont::Weight symbolWeight = QFont::Medium;
    QString text;
    QFont font;
    double spacing = 8;

    // The row's size: the symbol's square and the text's advance and line height.
    QSizeF size() const;
    // Draws the row centred in `area`, symbol and text in `color`.
    void paint(QPainter &painter, const QRectF &area, const QColor &color) const;
};
