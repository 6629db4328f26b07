/*
 * Paints a legend row: each entry's swatch and name from the leading edge, then the trailing text
 * aligned right. sizeHint() adds up the same widths paintEvent() steps through. Changing the
 * trailing text asks for new geometry and repaints.
 */
#include "ChartLegendRow.h"

#include "kit/DesignSystem.h"
#include "kit/charts/ChartColors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

namespace {
constexpr double kEdgePadding = Spacing::sm;
constexpr double kSwatchSpacing = Spacing::xs;
constexpr double kItemSpacing = Spacing::sm;
} // namespace

ChartLegendRow::ChartLegendRow(QList<ChartLegendItem> items, QWidget *parent)
    : QWidget(parent), m_items(std::move(items))
{
    setFont(SystemTextStyles::caption2());
    // Expanding horizontally, so the trailing text reaches the row's right edge. Fixed vertically,
    // at the hint height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChartLegendRow::setTrailingText(const QString &text)
{
    m_trailingText = text;
    // The trailing text counts in the width hint, so the layout must be told it changed.
    updateGeometry();
    update();
}

QSize ChartLegendRow::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The edge padding counts twice, once per side. Each entry adds its swatch, the swatch gap,
    // its name and the item gap.
    double width = 2 * kEdgePadding;
    double height = metrics.height();
    for (const ChartLegendItem &item : m_items) {
        width += item.swatchSize.width() + kSwatchSpacing + metrics.horizontalAdvance(item.text) + kItemSpacing;
        // The height is the taller of the text line and the largest swatch.
        height = std::max(height, item.swatchSize.height());
    }
    if (!m_trailingText.isEmpty())
        width += metrics.horizontalAdvance(m_trailingText);
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void ChartLegendRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(font());
    const QRectF bounds = QRectF(rect()).adjusted(kEdgePadding, 0, -kEdgePadding, 0);
    const double middle = bounds.center().y();
    double x = bounds.left();
    for (const ChartLegendItem &item : m_items) {
        // Each swatch is centred vertically on the row's middle.
        painter.fillRect(QRectF(QPointF(x, middle - item.swatchSize.height() / 2), item.swatchSize), item.color);
        x += item.swatchSize.width() + kSwatchSpacing;
        const double textWidth = metrics.horizontalAdvance(item.text);
        painter.setPen(ChartColors::white());
        painter.drawText(QRectF(x, bounds.top(), textWidth, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, item.text);
        x += textWidth + kItemSpacing;
    }
    painter.setPen(ChartColors::gray());
    // Drawn last and aligned right within the padded bounds. An empty string draws nothing.
    painter.drawText(bounds, Qt::AlignRight | Qt::AlignVCenter, m_trailingText);
}
