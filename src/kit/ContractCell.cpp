/*
 * Paints the contract cell's two stacked lines, using each font's line height so that the whole
 * block is centred vertically on the cell.
 */
#include "ContractCell.h"

#include "DesignSystem.h"
#include "TableColumns.h"

#include <QFontMetricsF>

using namespace DesignSystem;

namespace {

constexpr double kCaptionGap = 2;

QFont symbolFont()
{
    return withWeight(Typography::subheadline(), QFont::DemiBold);
}

} // namespace

namespace ContractCell {

double height()
{
    return QFontMetricsF(symbolFont()).height() + kCaptionGap + QFontMetricsF(Typography::caption2()).height();
}

void paint(QPainter &painter, const QRectF &cell, const QString &symbol)
{
    const double symbolHeight = QFontMetricsF(symbolFont()).height();
    const double captionHeight = QFontMetricsF(Typography::caption2()).height();
    const double top = cell.center().y() - height() / 2;
    paintCellText(painter, QRectF(cell.left(), top, cell.width(), symbolHeight), symbol, symbolFont(),
                  Colors::textPrimary(), Qt::AlignLeft);
    paintCellText(painter, QRectF(cell.left(), top + symbolHeight + kCaptionGap, cell.width(), captionHeight),
                  caption(), Typography::caption2(), Colors::textTertiary(), Qt::AlignLeft);
}

} // namespace ContractCell
