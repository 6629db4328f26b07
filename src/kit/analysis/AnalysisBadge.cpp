/*
 * Paints a small label of fixed size: a rounded fill of the badge colour at reduced opacity, with
 * the text centred on it in the same colour at full strength. Both size policies are fixed, so the
 * size hint alone decides the widget's size.
 */
#include "AnalysisBadge.h"

#include "kit/DesignSystem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace DesignSystem;

namespace {
constexpr double kHorizontalPadding = 6;
constexpr double kVerticalPadding = 2;
constexpr double kCornerRadius = 3;
constexpr double kFillOpacity = 0.2;
} // namespace

AnalysisBadge::AnalysisBadge(const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(Typography::caption2());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AnalysisBadge::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The text's advance plus the padding on each side, rounded up so the text is never cut off.
    // For example, a text 30.2 points wide gives ceil(30.2 + 12) = 43.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * kHorizontalPadding)),
            int(std::ceil(metrics.height() + 2 * kVerticalPadding))};
}

void AnalysisBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::withOpacity(m_color, kFillOpacity));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
