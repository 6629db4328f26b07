#pragma once

#include "SymbolName.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The symbols drawn as painter paths, on the 24-unit grid the icon font's glyphs fill, so a
// drawn symbol stands as large as a glyph beside it. Lines get heavier with the weight, as a
// symbol's strokes do. Main thread (the dollar sign is a glyph of the text font).
namespace SymbolPaths {

// The side of the grid every path is laid out on.
inline constexpr double kGrid = 24;

// The stroke width, in grid units, of a line drawn at `weight`.
double strokeWidth(QFont::Weight weight);

// The filled outline of the symbol on the grid; empty for `SymbolPath::none`.
QPainterPath outline(SymbolPath path, QFont::Weight weight);

// Fills the symbol in `color`, the grid stretched over `box`.
void paint(QPainter &painter, const QRectF &box, SymbolPath path, QFont::Weight weight, const QColor &color);

} // namespace SymbolPaths
