#pragma once

#include <QRectF>

class QPainter;
class QWidget;
class TechShadowEffect;

// The three shared looks. A widget paints the fills itself with the painter helpers and gets
// its shadow (and a card its outline) from the effect the installers set on it. Main thread.
namespace TechStyle {

// techCard: the card gradient clipped to corner radius 16.
void paintCardFill(QPainter &painter, const QRectF &rect);
// techButton: the primary gradient clipped to corner radius 12.
void paintButtonFill(QPainter &painter, const QRectF &rect);

// techCard's outline (primary at 0.2, 1 point, centred on the edge) and its shadow (black at
// 0.3, radius 8, 4 points down). Replaces any effect the widget had.
TechShadowEffect *installCardEffect(QWidget *widget);
// glowEffect: primary at 0.3, radius 10, no offset, spread evenly round the widget's shape.
TechShadowEffect *glowEffect(QWidget *widget);

} // namespace TechStyle
