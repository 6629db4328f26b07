#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The first column of a contract's result row: the symbol in the semibold subheadline font and
// the primary text colour over the caption "永续合约" in caption2 and the tertiary colour, 2
// points apart, at the cell's leading edge and centred on its height. Main thread.
namespace ContractCell {

double height();
void paint(QPainter &painter, const QRectF &cell, const QString &symbol);

inline QString caption()
{
    return QStringLiteral("永续合约");
}

} // namespace ContractCell
