/*
 * Paints a filled button whose label is a SymbolLabel built from the stored symbol settings and
 * the button's own text. Hover growth goes through the glow effect: enter and leave events call
 * scaleTo, which animates the effect's scale, and the effect draws the button scaled. The symbol,
 * spacing and padding setters each call updateGeometry and repaint, since they change sizeHint.
 */
#include "TechButton.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"
#include "TechShadowEffect.h"
#include "TechStyle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TechButton::TechButton(const QString &text, const QFont &textFont, QWidget *parent)
    : QAbstractButton(parent), m_glow(TechStyle::glowEffect(this)),
      m_scaleAnimation(new Animation(this))
{
    m_label.font = textFont;
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // A fixed policy keeps the button at its sizeHint, which is what reach() measures from.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TechButton::setHoverScale(double scale)
{
    m_hoverScale = scale;
    // A new scale takes effect at once only while hovered; otherwise the next enter event picks it
    // up.
    if (m_hovered)
        scaleTo(scale);
}

double TechButton::currentScale() const
{
    // The effect holds the only scale, so the animated value and the drawn value cannot differ.
    return m_glow->scale();
}

QMargins TechButton::reach() const
{
    const QRectF bounds(QPointF(0, 0), QSizeF(sizeHint()));
    // Measured at the hover scale, or at 1 when that is smaller, so the margins cover the largest
    // drawing whatever the current animation frame.
    const QRectF drawn = m_glow->boundingRectAt(bounds, std::max(1.0, m_hoverScale));
    // Each side is rounded up so a fractional reach still fits in whole pixels.
    return {int(std::ceil(bounds.left() - drawn.left())), int(std::ceil(bounds.top() - drawn.top())),
            int(std::ceil(drawn.right() - bounds.right())), int(std::ceil(drawn.bottom() - bounds.bottom()))};
}

void TechButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    scaleTo(m_hoverScale);
}

void TechButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    scaleTo(1.0);
}

void TechButton::scaleTo(double scale)
{
    // Any running animation is stopped first; the new run starts from the effect's current scale,
    // so reversing mid-grow carries on from the in-between size, and an unchanged target starts no
    // run.
    m_scaleAnimation->stopHere();
    if (scale == m_glow->scale())
        return;
    // Each animated value goes straight to the effect, whose setScale recomputes its bounds and
    // repaints.
    m_scaleAnimation->start(m_glow->scale(), scale, Motion::milliseconds(0.2), Motion::easeInOut(),
                            [this](double value) { m_glow->setScale(value); });
}

void TechButton::setSymbol(SymbolName name, double pointSize, QFont::Weight weight)
{
    m_label.symbol = name;
    m_label.symbolPointSize = pointSize;
    m_label.symbolWeight = weight;
    updateGeometry();
    update();
}

void TechButton::setSpacing(double spacing)
{
    m_label.spacing = spacing;
    updateGeometry();
    update();
}

void TechButton::setPadding(const QMarginsF &padding)
{
    m_padding = padding;
    updateGeometry();
    update();
}

SymbolLabel TechButton::label() const
{
    // The text is read from text() on every call, so setText needs no copying into m_label.
    SymbolLabel label = m_label;
    label.text = text();
    return label;
}

QSize TechButton::sizeHint() const
{
    return (label().size().grownBy(m_padding)).toSize();
}

void TechButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    TechStyle::paintButtonFill(painter, rect());
    // While pressed, a 15% black layer with the same corner radius darkens the fill.
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignSystem::Colors::withOpacity(DesignSystem::Colors::black(), 0.15));
        painter.drawRoundedRect(rect(), DesignSystem::CornerRadius::md, DesignSystem::CornerRadius::md);
    }
    // A disabled button keeps its fill but draws its label in half-opaque white.
    const QColor content = isEnabled() ? DesignSystem::Colors::white()
                                       : DesignSystem::Colors::withOpacity(DesignSystem::Colors::white(), 0.5);
    label().paint(painter, QRectF(rect()).marginsRemoved(m_padding), content);
}
