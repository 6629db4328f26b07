#include "InfoBadge.h"

#include "ContinuousCorners.h"
#include "DesignSystem.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace DesignSystem;

namespace {
constexpr double kVerticalPadding = 4;
constexpr double kCornerRadius = 4;
} // namespace

InfoBadge::InfoBadge(const QString &text, const QString &description, QWidget *parent)
    : QWidget(parent), m_text(text), m_description(description)
{
    setFont(Typography::caption2());
    setToolTip(description);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize InfoBadge::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSizeF(metrics.horizontalAdvance(m_text) + 2 * Spacing::sm, metrics.height() + 2 * kVerticalPadding)
        .toSize();
}

void InfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::withOpacity(Colors::primary(), 0.1));
    painter.drawPath(continuousRoundedRect(rect(), kCornerRadius));
    painter.setPen(Colors::primary());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
