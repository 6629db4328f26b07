/*
 * Draws a custom scan button: a rounded gradient panel with a magnifier icon and a label, which
 * grows while hovered. buttonSize measures the unscaled button from the label font and icon box.
 * sizeHint reserves room for the grown size, and buttonRect centres the unscaled button in the
 * widget. paintEvent scales the drawing around the button's centre by m_scale. Enter and leave
 * events drive setHovered, which animates m_scale, and every animation step repaints.
 */
#include "MarketOverviewScanButton.h"

#include "kit/DesignSystem.h"
#include "kit/Motion.h"
#include "kit/SymbolImage.h"
#include "kit/TechShadowEffect.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace DesignSystem;

namespace {

// Passed both to the size measure and to the icon's painting, so layout and drawing agree.
constexpr double kIconPointSize = 20;

// Used for both measuring and painting the label; the two must match or the text would not fit its
// box.
QFont labelFont()
{
    return withWeight(Typography::title3(), QFont::DemiBold);
}

} // namespace

MarketOverviewScanButton::MarketOverviewScanButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("scanButton"));
    setText(text());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setGraphicsEffect(new TechShadowEffect(Colors::withOpacity(Colors::primary(), 0.3), 8, QPointF(0, 4), this));

    m_scaleAnimation.setDuration(kHoverDurationMs);
    m_scaleAnimation.setEasingCurve(Motion::easeInOut());
    // The only place m_scale changes after construction; each step triggers a repaint.
    connect(&m_scaleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        update();
    });
}

QSizeF MarketOverviewScanButton::buttonSize() const
{
    const QFontMetricsF metrics(labelFont());
    const double icon = SymbolName::boxSize(kIconPointSize);
    // Side padding xxl on both ends, with an md gap between the icon and the label.
    const double width = Spacing::xxl + icon + Spacing::md + metrics.horizontalAdvance(text()) + Spacing::xxl;
    // The taller of the icon and the text line sets the height, with lg padding above and below.
    const double height = Spacing::lg + std::max(icon, metrics.height()) + Spacing::lg;
    return {width, height};
}

QSize MarketOverviewScanButton::sizeHint() const
{
    // Room for the grown button, so hovering never moves anything around it.
    const QSizeF size = buttonSize() * kHoverScale;
    // Rounded up, so the grown button is never clipped by the integer size.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

QRectF MarketOverviewScanButton::buttonRect() const
{
    const QSizeF size = buttonSize();
    const QPointF centre = QRectF(rect()).center();
    // Centred in the widget, so the extra room for hovering is spread evenly on all sides.
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

void MarketOverviewScanButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF button = buttonRect();
    const QPointF centre = button.center();
    // Translate, scale, translate back: this scales around the button's centre instead of the
    // widget's corner.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::primaryGradient(button));
    painter.drawRoundedRect(button, CornerRadius::lg, CornerRadius::lg);

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const double icon = SymbolName::boxSize(kIconPointSize);
    const double textWidth = metrics.horizontalAdvance(text());
    const double left = button.left() + Spacing::xxl;
    // The icon is vertically centred on the button, at the left padding.
    SymbolImage::paint(painter, QRectF(left, centre.y() - icon / 2, icon, icon), "magnifyingglass", kIconPointSize,
                       QFont::Medium, Colors::textPrimary());
    painter.setFont(font);
    painter.setPen(Colors::textPrimary());
    // The text box spans the button's full height, so AlignVCenter centres the label vertically.
    painter.drawText(QRectF(left + icon + Spacing::md, button.top(), textWidth, button.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

void MarketOverviewScanButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void MarketOverviewScanButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

bool MarketOverviewScanButton::hitButton(const QPoint &pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(buttonRect(), CornerRadius::lg, CornerRadius::lg);
    // Clicks outside the unscaled rounded shape, including the hover margin and the corners, do
    // not press the button.
    return shape.contains(QPointF(pos));
}

void MarketOverviewScanButton::setHovered(bool hovered)
{
    // A repeated enter or leave does not restart the animation.
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    // From wherever the scale is now, so a quick in-and-out turns back smoothly.
    m_scaleAnimation.stop();
    m_scaleAnimation.setStartValue(m_scale);
    m_scaleAnimation.setEndValue(hovered ? kHoverScale : 1.0);
    m_scaleAnimation.start();
}
