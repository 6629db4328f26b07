/*
 * Draws one sidebar row by hand; every part of the selected look is scaled by m_selection, a
 * fraction from 0 to 1. setSelected animates that fraction towards 0 or 1 and repaints on each
 * step. Background, outline, gradient tile and dot are skipped entirely at 0, and the title and
 * symbol colours are mixed by the same fraction. sizeHint measures the same layout paintEvent
 * uses: margins, tile, title and dot.
 */
#include "SidebarItemView.h"

#include "kit/Animation.h"
#include "kit/ContinuousCorners.h"
#include "kit/DesignSystem.h"
#include "kit/Motion.h"
#include "kit/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace DesignSystem;

namespace {

// Side of the square tile in points; both sizeHint and paintEvent place the symbol and text from
// it.
constexpr double kTileSide = 32;
constexpr double kSymbolPointSize = 16;
constexpr double kDotSide = 6;

} // namespace

// m_selection starts at its end value, so a row made selected shows the full look with no opening
// animation.
SidebarItemView::SidebarItemView(TabSelection tab, bool isSelected, QWidget *parent)
    : QAbstractButton(parent), m_tab(tab), m_isSelected(isSelected), m_selection(isSelected ? 1.0 : 0.0),
      m_transition(new Animation(this))
{
    // The title is stored as the button text; sizeHint measures it and paintEvent draws it.
    setText(tab.rawValue());
    setObjectName(QStringLiteral("sidebarItem_") + tab.rawValue());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void SidebarItemView::setSelected(bool isSelected)
{
    // An unchanged state returns early, so reselecting the same row does not restart the
    // animation.
    if (isSelected == m_isSelected)
        return;
    // The run starts from the current m_selection, so a reversal mid-animation continues from the
    // look on screen instead of jumping.
    m_isSelected = isSelected;
    // Hidden, the look takes its new state at once: a run started off screen ends at once.
    m_transition->start(m_selection, isSelected ? 1.0 : 0.0, Motion::milliseconds(0.2), Motion::easeInOut(),
                        [this](double selection) {
                            m_selection = selection;
                            update();
                        });
}

QColor SidebarItemView::titleColor() const
{
    // Linear mix by the selection fraction, e.g. 0.5 gives the colour halfway between secondary
    // and primary text.
    return Colors::mix(Colors::textSecondary(), Colors::textPrimary(), m_selection);
}

QColor SidebarItemView::symbolColor() const
{
    return Colors::mix(Colors::textSecondary(), Colors::white(), m_selection);
}

QSize SidebarItemView::sizeHint() const
{
    const QFontMetricsF metrics(Typography::subheadline());
    // Left margin, tile, gap, title, gap, dot and right margin; the height is the taller of tile
    // and text line, plus sm above and below.
    const double width = Spacing::md + kTileSide + Spacing::md + metrics.horizontalAdvance(text()) + Spacing::md
                         + kDotSide + Spacing::md;
    return QSizeF(width, std::max(kTileSide, metrics.height()) + 2 * Spacing::sm).toSize();
}

void SidebarItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();

    // Background and its outline, faded in with the selection.
    if (m_selection > 0) {
        // The outline's opacity is 0.3 scaled by the selection, so at 0.5 the outline sits at
        // 0.15.
        painter.setPen(QPen(Colors::withOpacity(Colors::primary(), 0.3 * m_selection), 1.0));
        painter.setBrush(Colors::withOpacity(Colors::surfaceElevated(), m_selection));
        // Inset by half a pixel so the 1-point outline lands wholly inside the widget.
        painter.drawPath(continuousRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius::md));
    }

    // The tile sits md in from the left and is centred vertically in the row.
    const QRectF tile(Spacing::md, (bounds.height() - kTileSide) / 2.0, kTileSide, kTileSide);
    if (m_selection > 0) {
        painter.save();
        painter.setOpacity(m_selection);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::primaryGradient(tile));
        painter.drawPath(continuousRoundedRect(tile, CornerRadius::sm));
        painter.restore();
    }
    // The symbol's box comes from its point size and is centred on the tile's centre.
    const double symbolSide = SymbolName::boxSize(kSymbolPointSize);
    SymbolImage::paint(painter,
                       QRectF(tile.center().x() - symbolSide / 2, tile.center().y() - symbolSide / 2, symbolSide,
                              symbolSide),
                       m_tab.icon(), kSymbolPointSize, QFont::Medium, symbolColor());

    const double textLeft = tile.right() + Spacing::md;
    // The dot's slot is kept md in from the right edge even when unselected, and the title's
    // rectangle ends md before it.
    const double dotLeft = bounds.width() - Spacing::md - kDotSide;
    painter.setFont(Typography::subheadline());
    painter.setPen(titleColor());
    painter.drawText(QRectF(textLeft, 0, dotLeft - Spacing::md - textLeft, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());

    if (m_selection > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::withOpacity(Colors::primary(), m_selection));
        // The dot is centred vertically and its opacity follows the selection.
        painter.drawEllipse(QRectF(dotLeft, (bounds.height() - kDotSide) / 2.0, kDotSide, kDotSide));
    }
}
