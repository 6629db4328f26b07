/*
 * Paints a choice button from a Look: the padding, fonts, corner radius, unselected text colour,
 * and an optional push-button face. sizeHint() and paintEvent() read the same Look, so the
 * measured layers are the ones drawn: the outer padding, then the face padding, then one or two
 * text lines. The selected flag changes only the fill and text colours. The button does not select
 * itself.
 */
#include "ChoiceChip.h"

#include "kit/DesignSystem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

namespace {
// The quick pick's vertical padding; its horizontal padding is sm.
constexpr double kQuickPickVerticalPadding = Spacing::xs;
constexpr double kQuickPickRadius = 4;
// A small push button's face: its title inset 6 by 2, its corners rounded by 4.
constexpr double kFaceHorizontalPadding = 6;
constexpr double kFaceVerticalPadding = 2;
constexpr double kFaceRadius = 4;
} // namespace

ChoiceChip::Look ChoiceChip::Look::quickPick()
{
    // A quick pick has face padding and no subtitle font, so it is drawn bordered with a single
    // centred line.
    Look look;
    look.titleFont = Typography::caption2();
    look.padding = {Spacing::sm, kQuickPickVerticalPadding, Spacing::sm, kQuickPickVerticalPadding};
    look.cornerRadius = kQuickPickRadius;
    look.unselectedText = Colors::textSecondary();
    look.facePadding = QMarginsF(kFaceHorizontalPadding, kFaceVerticalPadding, kFaceHorizontalPadding,
                                 kFaceVerticalPadding);
    return look;
}

ChoiceChip::Look ChoiceChip::Look::period()
{
    // A period has a subtitle font and no face padding: two lines on a plain fill.
    Look look;
    look.titleFont = withWeight(Typography::callout(), QFont::Medium);
    look.subtitleFont = Typography::caption2();
    look.padding = {Spacing::md, Spacing::sm, Spacing::md, Spacing::sm};
    look.cornerRadius = CornerRadius::sm;
    look.unselectedText = Colors::textPrimary();
    return look;
}

ChoiceChip::ChoiceChip(const QString &title, const QString &subtitle, const Look &look, QWidget *parent)
    : QAbstractButton(parent), m_subtitle(subtitle), m_look(look)
{
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceChip::setSelected(bool selected)
{
    // Only a real change repaints.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QColor ChoiceChip::fillColor() const
{
    return m_selected ? Colors::primary() : Colors::surfaceElevated();
}

QColor ChoiceChip::textColor() const
{
    return m_selected ? Colors::white() : m_look.unselectedText;
}

QSize ChoiceChip::sizeHint() const
{
    const QFontMetricsF title(m_look.titleFont);
    // The width is the wider of the two lines. The height adds lineSpacing and the subtitle's
    // line. For example, a 40 by 14 title over a 50 by 11 subtitle with spacing 2 gives 50 by 27,
    // before any padding.
    double width = title.horizontalAdvance(text());
    double height = title.height();
    if (m_look.subtitleFont) {
        const QFontMetricsF subtitle(*m_look.subtitleFont);
        width = std::max(width, subtitle.horizontalAdvance(m_subtitle));
        height += m_look.lineSpacing + subtitle.height();
    }
    QSizeF size(width, height);
    // The face padding is added inside the outer padding, matching the order in which paintEvent()
    // removes them.
    if (m_look.facePadding)
        size = size.grownBy(*m_look.facePadding);
    size = size.grownBy(m_look.padding);
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void ChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()), m_look.cornerRadius, m_look.cornerRadius);

    QRectF content = QRectF(rect()).marginsRemoved(m_look.padding);
    if (m_look.facePadding) {
        // The 1-pixel pen is drawn on a rectangle shrunk by half a pixel on each side, so the
        // whole stroke falls inside the content area.
        painter.setPen(QPen(SystemColors::buttonOutline(), 1));
        // isDown() follows the press, so the face darkens while the mouse is held.
        painter.setBrush(isDown() ? SystemColors::buttonFacePressed() : SystemColors::buttonFace());
        painter.drawRoundedRect(content.adjusted(0.5, 0.5, -0.5, -0.5), kFaceRadius, kFaceRadius);
        content = content.marginsRemoved(*m_look.facePadding);
    }

    painter.setPen(textColor());
    const double titleHeight = QFontMetricsF(m_look.titleFont).height();
    painter.setFont(m_look.titleFont);
    // A single line is centred in the content.
    if (!m_look.subtitleFont) {
        painter.drawText(content, Qt::AlignCenter, text());
        return;
    }
    const double subtitleHeight = QFontMetricsF(*m_look.subtitleFont).height();
    // The title, spacing and subtitle form one block centred vertically. With heights of 14 and 11
    // and spacing 2, top is the centre minus 13.5.
    const double top = content.center().y() - (titleHeight + m_look.lineSpacing + subtitleHeight) / 2;
    painter.drawText(QRectF(content.left(), top, content.width(), titleHeight), Qt::AlignCenter, text());
    painter.setFont(*m_look.subtitleFont);
    painter.drawText(QRectF(content.left(), top + titleHeight + m_look.lineSpacing, content.width(), subtitleHeight),
                     Qt::AlignCenter, m_subtitle);
}
