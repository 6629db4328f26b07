/*
 * Draws a status badge from its status and text alone: color() and icon() pick the tint and
 * symbol, and sizeHint() and paintEvent() each build the same SymbolLabel from them, so the
 * measured size and the drawn row agree. The label sits inside margins of Spacing::sm at the sides
 * and kVerticalPadding above and below, and the capsule fills the rest of the widget.
 */
#include "StatusBadgeView.h"

#include "DesignSystem.h"
#include "SymbolLabel.h"

#include <QPainter>

using namespace DesignSystem;

namespace {

constexpr double kSymbolPointSize = 12;
constexpr double kSpacing = 6;
constexpr double kVerticalPadding = Spacing::xs;

SymbolLabel badgeLabel(SymbolName icon, const QString &text)
{
    return SymbolLabel{icon, kSymbolPointSize, QFont::Medium, text, withWeight(Typography::caption(), QFont::Medium),
                       kSpacing};
}

} // namespace

StatusBadgeView::StatusBadgeView(StatusType status, const QString &text, QWidget *parent)
    : QWidget(parent), m_status(status), m_text(text)
{
    // Leaves the corners outside the rounded capsule unpainted, so the parent shows through them.
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor StatusBadgeView::color(StatusType status)
{
    switch (status) {
    case StatusType::success:
        return Colors::success();
    case StatusType::warning:
        return Colors::warning();
    case StatusType::error:
        return Colors::error();
    case StatusType::info:
        return Colors::info();
    case StatusType::neutral:
        // Neutral, and any value outside the enum, fall through to the neutral colour after the
        // switch.
        break;
    }
    return Colors::neutral();
}

SymbolName StatusBadgeView::icon(StatusType status)
{
    switch (status) {
    case StatusType::success:
        return "checkmark.circle.fill";
    case StatusType::warning:
        return "exclamationmark.triangle.fill";
    case StatusType::error:
        return "xmark.circle.fill";
    case StatusType::info:
        return "info.circle.fill";
    case StatusType::neutral:
        // Neutral falls through to the plain filled circle.
        break;
    }
    return "circle.fill";
}

QSize StatusBadgeView::sizeHint() const
{
    const QSizeF label = badgeLabel(icon(m_status), m_text).size();
    // A label 60 × 16 gives a hint 60 + 2·Spacing::sm wide and 16 + 2·Spacing::xs tall.
    return label.grownBy(QMarginsF(Spacing::sm, kVerticalPadding, Spacing::sm, kVerticalPadding)).toSize();
}

void StatusBadgeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = color(m_status);
    // The outline is one point wide and centred on the capsule's edge; drawn half a point
    // inside, all of it shows.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height makes each end a semicircle, whatever width the text gives.
    const double radius = capsule.height() / 2.0;
    painter.setPen(QPen(Colors::withOpacity(tint, 0.3), 1.0));
    painter.setBrush(Colors::withOpacity(tint, 0.15));
    painter.drawRoundedRect(capsule, radius, radius);
    badgeLabel(icon(m_status), m_text)
        .paint(painter, QRectF(rect()).marginsRemoved(QMarginsF(Spacing::sm, kVerticalPadding, Spacing::sm,
                                                                  kVerticalPadding)),
               tint);
}
