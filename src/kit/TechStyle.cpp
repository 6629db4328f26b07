/*
 * Implements the shared looks. The two fill painters share one rounded-rectangle helper. The
 * installers create a TechShadowEffect parented to the widget and set it as that widget's graphics
 * effect.
 */
#include "TechStyle.h"

#include "DesignSystem.h"
#include "TechShadowEffect.h"

#include <QPainter>
#include <QWidget>

namespace TechStyle {

namespace {

void paintRounded(QPainter &painter, const QRectF &rect, const QBrush &brush, double radius)
{
    // Save and restore leave the caller's pen, brush and render hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

} // namespace

void paintCardFill(QPainter &painter, const QRectF &rect)
{
    paintRounded(painter, rect, DesignSystem::Colors::cardGradient(rect), DesignSystem::CornerRadius::lg);
}

void paintButtonFill(QPainter &painter, const QRectF &rect)
{
    paintRounded(painter, rect, DesignSystem::Colors::primaryGradient(rect), DesignSystem::CornerRadius::md);
}

TechShadowEffect *installCardEffect(QWidget *widget)
{
    // The widget is the effect's parent because the effect repaints that widget when drawing it
    // scaled.
    auto *effect = new TechShadowEffect(DesignSystem::Colors::withOpacity(DesignSystem::Colors::black(), 0.3), 8,
                                        QPointF(0, 4), widget);
    // The outline uses the same lg radius as the card fill, so the line follows the filled edge.
    effect->setOutline(DesignSystem::Colors::withOpacity(DesignSystem::Colors::primary(), 0.2),
                       DesignSystem::CornerRadius::lg);
    widget->setGraphicsEffect(effect);
    return effect;
}

TechShadowEffect *glowEffect(QWidget *widget)
{
    auto *effect = new TechShadowEffect(DesignSystem::Colors::withOpacity(DesignSystem::Colors::primary(), 0.3), 10,
                                        QPointF(0, 0), widget);
    // setGraphicsEffect replaces any effect already set, so calling glowEffect on a widget that
    // has a card effect drops that card effect.
    widget->setGraphicsEffect(effect);
    return effect;
}

} // namespace TechStyle
