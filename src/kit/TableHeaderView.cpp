/*
 * Paints the header panel and places each title in the rectangle TableColumns computes inside the
 * padded content area. sizeHint and minimumSizeHint both report the grid's minimum width plus
 * padding and one line of the title font. Because of that, layouts cannot squeeze the header below
 * the width at which its columns stay apart.
 */
#include "TableHeaderView.h"

#include "DesignSystem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace DesignSystem;

namespace {

const QMarginsF kPadding(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);

} // namespace

TableHeaderView::TableHeaderView(TableColumns columns, QStringList titles, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_titles(std::move(titles))
{
    // A translucent background lets whatever lies behind show past the rounded corners of the
    // panel.
    setAttribute(Qt::WA_TranslucentBackground);
}

QFont TableHeaderView::titleFont()
{
    return withWeight(Typography::subheadline(), QFont::Medium);
}

QSize TableHeaderView::sizeHint() const
{
    // The height is one line of the title font plus the top and bottom padding, so the titles fit
    // without clipping.
    const double height = QFontMetricsF(titleFont()).height() + kPadding.top() + kPadding.bottom();
    const double width = m_columns.minimumWidth() + kPadding.left() + kPadding.right();
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize TableHeaderView::minimumSizeHint() const
{
    return sizeHint();
}

QRectF TableHeaderView::contentRect() const
{
    // Columns are placed inside the padding, so an owner's control placed in columnRect lines up
    // with the titles.
    return QRectF(rect()).marginsRemoved(kPadding);
}

QRectF TableHeaderView::columnRect(std::size_t index) const
{
    return m_columns.column(index, contentRect());
}

void TableHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surfaceElevated());
    painter.drawRoundedRect(QRectF(rect()), CornerRadius::md, CornerRadius::md);
    const QFont font = titleFont();
    // The loop stops at the shorter of the column count and the title list, so extra titles are
    // ignored and missing titles leave their columns blank.
    for (std::size_t index = 0; index < m_columns.count() && index < std::size_t(m_titles.size()); ++index) {
        if (m_titles[qsizetype(index)].isEmpty())
            continue;
        paintCellText(painter, columnRect(index), m_titles[qsizetype(index)], font, Colors::textSecondary(),
                      index == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
    }
}
