/*
 * Wraps a frameless line edit in a padded widget that draws the rounded fill and outline itself.
 * The edit's background is cleared, so the widget's own fill shows through. The outline colour
 * starts clear and is changed only through setOutlineColor().
 */
#include "SymbolInputField.h"

#include "kit/DesignSystem.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

using namespace DesignSystem;

namespace {
constexpr double kOutlineWidth = 1;
} // namespace

SymbolInputField::SymbolInputField(const QString &placeholder, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit), m_outline(Colors::clear())
{
    m_edit->setObjectName(QStringLiteral("symbolField"));
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setFont(Typography::callout());
    // This turns off the focus ring macOS would draw around the edit.
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_edit->palette();
    // A clear base lets the elevated fill painted by paintEvent() show through the edit.
    palette.setColor(QPalette::Base, Colors::clear());
    palette.setColor(QPalette::Text, Colors::textPrimary());
    palette.setColor(QPalette::PlaceholderText, Colors::textTertiary());
    m_edit->setPalette(palette);
    // The application's style sheet would otherwise give the field a fill of its own.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(Spacing::md), int(Spacing::sm), int(Spacing::md), int(Spacing::sm));
    // The layout reparents the edit to this widget.
    layout->addWidget(m_edit);
    // Focus given to this widget goes to the edit.
    setFocusProxy(m_edit);
}

void SymbolInputField::setOutlineColor(const QColor &color)
{
    // Only a change repaints.
    if (color == m_outline)
        return;
    m_outline = color;
    update();
}

void SymbolInputField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline lies half a width inside the edge, so all of it shows.
    const double inset = kOutlineWidth / 2;
    const QRectF edge = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Colors::surfaceElevated());
    painter.setPen(QPen(m_outline, kOutlineWidth));
    // The corner radius is reduced by the same half width, so the stroke's outer edge keeps the
    // small radius. With a width of 1, the stroke's centre lies 0.5 in.
    painter.drawRoundedRect(edge, CornerRadius::sm - inset, CornerRadius::sm - inset);
}
