/*
 * Paints one selection row: a square symbol at the leading edge, ticked or empty, then the name in
 * caption text. sizeHint() and paintEvent() share the symbol box side and the xs gap. The row only
 * reports presses, and the panel sets the tick through setTicked().
 */
#include "SelectionCheckBox.h"

#include "AnalysisParameterPanel.h"
#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

SelectionCheckBox::SelectionCheckBox(const QString &name, QWidget *parent) : QAbstractButton(parent)
{
    setText(name);
    setFocusPolicy(Qt::NoFocus);
    // Expanding horizontally, so the row takes the column's width. It is fixed vertically, at its
    // hint height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SelectionCheckBox::setTicked(bool ticked)
{
    // Only a change repaints.
    if (ticked == m_ticked)
        return;
    m_ticked = ticked;
    update();
}

QColor SelectionCheckBox::symbolColor() const
{
    return m_ticked ? Colors::primary() : Colors::textSecondary();
}

QSize SelectionCheckBox::sizeHint() const
{
    const QFontMetricsF metrics(Typography::caption());
    const double side = SymbolName::boxSize(AnalysisParameterPanel::kSymbolPointSize);
    // The width is the symbol box, the xs gap and the name. The height is the larger of the box
    // and the text line, rounded up.
    return {int(std::ceil(side + Spacing::xs + metrics.horizontalAdvance(text()))),
            int(std::ceil(std::max(side, metrics.height())))};
}

void SelectionCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = SymbolName::boxSize(AnalysisParameterPanel::kSymbolPointSize);
    // The box sits at the leading edge, centred vertically in the row.
    const QRectF box(0, (height() - side) / 2, side, side);
    SymbolImage::paint(painter, box, m_ticked ? SymbolName("checkmark.square.fill") : SymbolName("square"),
                       AnalysisParameterPanel::kSymbolPointSize, QFont::Normal, symbolColor());
    painter.setFont(Typography::caption());
    painter.setPen(Colors::textPrimary());
    // The name fills the rest of the width after the gap, aligned left.
    painter.drawText(QRectF(box.right() + Spacing::xs, 0, width() - box.right() - Spacing::xs, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}
