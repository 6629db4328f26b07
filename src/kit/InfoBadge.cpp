/*
 * Sizes and paints the tag. The size hint is the text's advance and line height in the caption-2
 * font, grown by the look's padding and rounded up. Painting fills a continuous rounded rectangle
 * over the whole widget in the look's colour at its fill opacity, then writes the text centred in
 * the full colour.
 */
#include "InfoBadge.h"

#include "ContinuousCorners.h"
#include "DesignSystem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace DesignSystem;

namespace {
constexpr double kTagCornerRadius = 4;
constexpr double kTagFillOpacity = 0.1;
} // namespace

InfoBadge::Look InfoBadge::Look::tag()
{
    return {Colors::primary(), QMarginsF(Spacing::sm, Spacing::xs, Spacing::sm, Spacing::xs),
            kTagCornerRadius, kTagFillOpacity};
}

InfoBadge::InfoBadge(const QString &text, const QString &description, QWidget *parent)
    : InfoBadge(text, Look::tag(), parent)
{
    // Set after delegating, because the delegated constructor leaves the description empty; the
    // tooltip shows the same text on hover.
    m_description = description;
    setToolTip(description);
}

InfoBadge::InfoBadge(const QString &text, const Look &look, QWidget *parent)
    : QWidget(parent), m_text(text), m_look(look)
{
    setFont(Typography::caption2());
    // A fixed policy keeps layouts at the size hint, so the fill hugs the text plus padding.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize InfoBadge::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QSizeF size = QSizeF(metrics.horizontalAdvance(m_text), metrics.height()).grownBy(m_look.padding);
    // Rounded up so the widget is never narrower than text plus padding; for example, 41.3 + 8 + 8
    // = 57.3 gives a hint 58 wide.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void InfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::withOpacity(m_look.color, m_look.fillOpacity));
    painter.drawPath(continuousRoundedRect(rect(), m_look.cornerRadius));
    painter.setPen(m_look.color);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
