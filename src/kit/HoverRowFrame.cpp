/*
 * A base for hoverable rows. It draws a rounded panel, inset from the widget by overhang(), whose
 * fill, border opacity and scale all follow one progress value from 0 to 1, and hands the padded
 * inside to paintContent. Pointer events count as hover only over the panel, and setHovered
 * animates the progress toward 1 or back to 0.
 */
#include "HoverRowFrame.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace DesignSystem;

namespace {

const QMarginsF kPadding(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);

} // namespace

QMargins HoverRowFrame::overhang()
{
    // The panel is inset by 16 at the sides and 2 at top and bottom; panelRect, sizeHint and the
    // hover test all use this inset.
    return {16, 2, 16, 2};
}

HoverRowFrame::HoverRowFrame(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The panel, not the widget's room around it, is what the pointer is over.
    setMouseTracking(true);
}

QColor HoverRowFrame::fillColor() const
{
    // The surface colour at progress 0, the elevated surface at 1, and their channel-wise mix in
    // between.
    return Colors::mix(Colors::surface(), Colors::surfaceElevated(), m_progress);
}

QColor HoverRowFrame::borderColor() const
{
    // Opacity moves linearly from the rest value to the hover value, so at progress 0.5 it is
    // their mean.
    return Colors::withOpacity(Colors::primary(),
                               kRestBorderOpacity + (kHoverBorderOpacity - kRestBorderOpacity) * m_progress);
}

double HoverRowFrame::scale() const
{
    // Exactly 1 at rest, so paintEvent skips the transform entirely; kHoverScale when fully
    // hovered.
    return 1.0 + (kHoverScale - 1.0) * m_progress;
}

QRectF HoverRowFrame::panelRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(overhang()));
}

QRectF HoverRowFrame::contentRect() const
{
    return panelRect().marginsRemoved(kPadding);
}

QSize HoverRowFrame::sizeHint() const
{
    const QMargins room = overhang();
    const double panelHeight = contentHeight() + kPadding.top() + kPadding.bottom();
    // The width hint covers only the 32 of side overhang, leaving the real width to the layout.
    // The height is content plus 16 and 16 of padding, rounded up, plus 4 of overhang, so 20 of
    // content gives 56.
    return {room.left() + room.right(), int(std::ceil(panelHeight)) + room.top() + room.bottom()};
}

void HoverRowFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF panel = panelRect();
    const double factor = scale();
    if (factor != 1.0) {
        painter.translate(panel.center());
        painter.scale(factor, factor);
        painter.translate(-panel.center());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(panel, CornerRadius::md, CornerRadius::md);
    // The outline is stroked on the panel's edge, as the fill's own rounded shape.
    painter.setPen(QPen(borderColor(), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so the 1-pixel stroke falls wholly inside the panel instead of
    // half outside it.
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius::md, CornerRadius::md);
    paintContent(painter, panel.marginsRemoved(kPadding));
}

void HoverRowFrame::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Entering only the overhang does not count as hover. The mouse tracking set in the
    // constructor delivers the move events that catch the pointer crossing the panel's edge.
    setHovered(panelRect().contains(event->position()));
}

void HoverRowFrame::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    setHovered(panelRect().contains(event->position()));
}

void HoverRowFrame::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void HoverRowFrame::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    // Created on the first hover change, so rows that are never hovered carry no animation.
    if (!m_animation)
        m_animation = new Animation(this);
    // From wherever the look is now, so a quick pass over the row turns back smoothly.
    m_animation->start(m_progress, hovered ? 1.0 : 0.0, Motion::milliseconds(0.2), Motion::easeInOut(),
                       [this](double progress) {
                           m_progress = progress;
                           update();
                       });
}
