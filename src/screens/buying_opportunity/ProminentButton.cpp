/*
 * Draws a fixed-size accent button from QAbstractButton's own state. The size comes from the font
 * metrics of the text plus constant padding. Painting fills a rounded rectangle and centres the
 * text on it, choosing the pressed colour and the disabled opacity each time it paints.
 */
#include "ProminentButton.h"

#include "kit/DesignSystem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace DesignSystem;

namespace {

constexpr double kHorizontalPadding = Spacing::md;
constexpr double kVerticalPadding = 6;
constexpr double kCornerRadius = 6;
constexpr double kPressedDarkening = 0.2;
constexpr double kDisabledOpacity = 0.4;

} // namespace

ProminentButton::ProminentButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setFont(Typography::subheadline());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Both sides are rounded up, so fractional metrics never clip the text. For example, a 16-pixel
// line height gives ceil(16 + 2 × 6) = 28.
QSize ProminentButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * kHorizontalPadding)),
            int(std::ceil(metrics.height() + 2 * kVerticalPadding))};
}

void ProminentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity is set before anything is drawn, so the fill and the text fade together.
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    const QColor accent = isDown() ? Colors::mix(Colors::primary(), Colors::black(), kPressedDarkening)
                                   : Colors::primary();
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setFont(font());
    painter.setPen(Colors::background());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
