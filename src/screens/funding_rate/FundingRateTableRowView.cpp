/*
 * A funding-rate row drawn without child widgets. setFundingData turns the record into display
 * strings and a risk grade once, and paintContent draws them into the five columns of the shared
 * grid, the last of which is a pill-shaped badge. contentHeight measures the tallest cell content
 * once and uses that height for every row.
 */
#include "FundingRateTableRowView.h"

#include "kit/ContractCell.h"
#include "kit/DesignSystem.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>

#include <fmt/format.h>

#include <algorithm>

using namespace DesignSystem;

namespace {

// The badge: a dot, 4 points, the grade; 8 points of padding at the sides, 4 above and below.
constexpr double kBadgeDot = 6;
constexpr double kBadgeGap = Spacing::xs;
const QMarginsF kBadgePadding(Spacing::sm, Spacing::xs, Spacing::sm, Spacing::xs);
constexpr double kBadgeFillOpacity = 0.1;

QFont rateFont()
{
    return withWeight(Typography::mono(), QFont::Medium);
}

QFont badgeFont()
{
    return withWeight(Typography::caption(), QFont::Medium);
}

} // namespace

TableColumns FundingRateTableRowView::columns()
{
    return {120, {120, 120, 150, 100}, Spacing::sm};
}

// The tests use strict less-than, so -2 itself grades "高" and -1 itself grades "中等"; for example,
// -2.5 gives "极高", -1.5 gives "高" and -0.5 gives "中等".
FundingRateTableRowView::Risk FundingRateTableRowView::riskFor(double fundingRatePercent)
{
    if (fundingRatePercent < -2)
        return {QStringLiteral("极高"), Colors::error()};
    if (fundingRatePercent < -1)
        return {QStringLiteral("高"), Colors::warning()};
    return {QStringLiteral("中等"), Colors::info()};
}

QString FundingRateTableRowView::formatPercent(double fundingRatePercent)
{
    // fmt does not use the locale here, so the decimal point is always a dot; for example, -0.1234
    // becomes "-0.123%".
    return QString::fromStdString(fmt::format("{:.3f}%", fundingRatePercent));
}

QString FundingRateTableRowView::formatFundingTime(int64_t seconds, const QTimeZone &zone)
{
    // The seconds are converted in the given zone before formatting, so the same instant can read
    // differently in different zones.
    return QDateTime::fromSecsSinceEpoch(seconds, zone).toString(QStringLiteral("MM-dd HH:mm"));
}

FundingRateTableRowView::FundingRateTableRowView(FundingRateData fundingData, QWidget *parent) : HoverRowFrame(parent)
{
    setObjectName(QStringLiteral("fundingRateRow"));
    setFundingData(fundingData);
}

void FundingRateTableRowView::setFundingData(const FundingRateData &fundingData)
{
    // The empty-symbol test lets the first call through even when the record equals a
    // default-constructed one, so the display strings are always filled at least once.
    if (fundingData == m_fundingData && !m_symbol.isEmpty())
        return;
    m_fundingData = fundingData;
    m_symbol = QString::fromStdString(fundingData.symbol);
    m_rate = QString::fromStdString(fundingData.fundingRate);
    m_percent = formatPercent(fundingData.fundingRatePercent);
    m_time = formatFundingTime(fundingData.nextFundingTime);
    m_risk = riskFor(fundingData.fundingRatePercent);
    // update() schedules a repaint, which is needed because no child widget would refresh the row
    // by itself.
    update();
}

double FundingRateTableRowView::contentHeight() const
{
    // The same for every row: measured once.
    static const double height = [] {
        // The badge is one text line tall plus its padding above and below, the same size
        // paintBadge computes.
        const double badge = QFontMetricsF(badgeFont()).height() + kBadgePadding.top() + kBadgePadding.bottom();
        return std::max({ContractCell::height(), QFontMetricsF(rateFont()).height(),
                         QFontMetricsF(Typography::body()).height(), badge});
    }();
    return height;
}

void FundingRateTableRowView::paintContent(QPainter &painter, const QRectF &content)
{
    const TableColumns grid = columns();
    ContractCell::paint(painter, grid.column(0, content), m_symbol);
    // The rate columns share the badge's colour.
    paintCellText(painter, grid.column(1, content), m_rate, rateFont(), m_risk.color, Qt::AlignHCenter);
    paintCellText(painter, grid.column(2, content), m_percent, rateFont(), m_risk.color, Qt::AlignHCenter);
    paintCellText(painter, grid.column(3, content), m_time, Typography::body(), Colors::textSecondary(),
                  Qt::AlignHCenter);
    paintBadge(painter, grid.column(4, content));
}

void FundingRateTableRowView::paintBadge(QPainter &painter, const QRectF &cell) const
{
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    // The badge width is padding, dot, gap, text and padding; for example, a 24-point text gives 8
    // + 6 + 4 + 24 + 8 = 50 points.
    const double textWidth = metrics.horizontalAdvance(m_risk.level);
    const QSizeF size(kBadgePadding.left() + kBadgeDot + kBadgeGap + textWidth + kBadgePadding.right(),
                      kBadgePadding.top() + metrics.height() + kBadgePadding.bottom());
    const QRectF badge(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2, size.width(),
                       size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::withOpacity(m_risk.color, kBadgeFillOpacity));
    // A corner radius of half the height makes both ends fully round.
    painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.setBrush(m_risk.color);
    const double dotX = badge.left() + kBadgePadding.left();
    painter.drawEllipse(QRectF(dotX, badge.center().y() - kBadgeDot / 2, kBadgeDot, kBadgeDot));
    const QRectF text(dotX + kBadgeDot + kBadgeGap, badge.top() + kBadgePadding.top(), textWidth + 1, metrics.height());
    painter.setFont(font);
    painter.setPen(m_risk.color);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_risk.level);
}
