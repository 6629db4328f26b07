/*
 * Paints a button from its Look. The label's measured size, grown by the padding, gives the button
 * rectangle, which is centred in a widget sized for the hovered scale. Hover events drive one
 * Animation that moves m_scale between 1 and hoverScale. paintEvent scales the painter about the
 * button's centre before filling the shape and painting the label. hitButton tests the unscaled
 * shape, so the clickable area does not grow while hovered.
 */
#include "GradientScanButton.h"

#include "Animation.h"
#include "ContinuousCorners.h"
#include "DesignSystem.h"
#include "Motion.h"
#include "TechShadowEffect.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace DesignSystem;

GradientScanButton::Look GradientScanButton::Look::welcome()
{
    Look look;
    look.symbolPointSize = 20;
    look.symbolWeight = QFont::Medium;
    look.font = withWeight(Typography::title3(), QFont::DemiBold);
    look.spacing = Spacing::md;
    look.padding = QMarginsF(Spacing::xxl, Spacing::lg, Spacing::xxl, Spacing::lg);
    look.cornerRadius = CornerRadius::lg;
    look.shadow = Shadow{Colors::withOpacity(Colors::primary(), 0.3), 8, QPointF(0, 4)};
    look.hoverScale = 1.05;
    return look;
}

GradientScanButton::GradientScanButton(const QString &text, SymbolName symbol, const Look &look, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_symbol(symbol), m_scaleAnimation(new Animation(this))
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // The shadow effect is installed only when the look has one; without it the button paints with
    // no graphics effect.
    if (m_look.shadow)
        setGraphicsEffect(
            new TechShadowEffect(m_look.shadow->color, m_look.shadow->radius, m_look.shadow->offset, this));
}

SymbolLabel GradientScanButton::label() const
{
    return SymbolLabel{m_symbol, m_look.symbolPointSize, m_look.symbolWeight, text(), m_look.font, m_look.spacing};
}

QSizeF GradientScanButton::buttonSize() const
{
    // For example, the welcome look adds 48 at each side and 24 above and below, so a 100 by 24
    // label becomes a 196 by 72 button.
    return label().size().grownBy(m_look.padding);
}

QSize GradientScanButton::sizeHint() const
{
    // Room for the grown button, so hovering never moves anything around it.
    const QSizeF size = buttonSize() * std::max(1.0, m_look.hoverScale);
    // A hoverScale below 1 is raised to 1, so the hint is never smaller than the button. At 1.05,
    // a 196 by 72 button reserves ceil(205.8) by ceil(75.6), which is 206 by 76.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

QRectF GradientScanButton::buttonRect() const
{
    const QSizeF size = buttonSize();
    // Centred rather than placed at the origin, so the room kept for growth is split evenly on
    // every side.
    const QPointF centre = QRectF(rect()).center();
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

void GradientScanButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF button = buttonRect();
    const QPointF centre = button.center();
    // Translating to the centre, scaling, then translating back grows the button about its centre.
    // The gradient and label receive unscaled rectangles and are scaled with everything else.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::primaryGradient(button));
    painter.drawPath(buttonShape());
    // When disabled, only the label dims to half opacity; the gradient fill is unchanged.
    const QColor content = isEnabled() ? Colors::white() : Colors::withOpacity(Colors::white(), 0.5);
    label().paint(painter, button.marginsRemoved(m_look.padding), content);
}

void GradientScanButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void GradientScanButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

QPainterPath GradientScanButton::buttonShape() const
{
    if (m_look.continuousCorners)
        return continuousRoundedRect(buttonRect(), m_look.cornerRadius);
    QPainterPath shape;
    shape.addRoundedRect(buttonRect(), m_look.cornerRadius, m_look.cornerRadius);
    return shape;
}

bool GradientScanButton::hitButton(const QPoint &pos) const
{
    return buttonShape().contains(QPointF(pos));
}

void GradientScanButton::setHovered(bool hovered)
{
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    // From wherever the scale is now, so a quick in-and-out turns back smoothly.
    m_scaleAnimation->start(m_scale, hovered ? m_look.hoverScale : 1.0, Motion::milliseconds(0.2),
                            Motion::easeInOut(), [this](double scale) {
                                // Each step stores the scale and repaints. Size and hit area stay
                                // fixed, so the layout is never recomputed.
                                m_scale = scale;
                                update();
                            });
}
