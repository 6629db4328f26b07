/*
 * Builds one result card as a padded column: a header row with the name and badge at the leading
 * edge and the value and its caption at the trailing edge, then the optional chart, then two rows
 * of three StatisticItems. paintEvent fills the card's rect with the rounded elevated surface
 * under them.
 */
#include "AnalysisResultCard.h"

#include "kit/DesignSystem.h"
#include "kit/InfoBadge.h"
#include "kit/StatisticItem.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {
constexpr int kHeaderColumnSpacing = 2;

// The badge under the name: the text in its colour, padded 6 by 2 on that colour at 0.2,
// corner radius 3.
constexpr double kBadgeHorizontalPadding = 6;
constexpr double kBadgeVerticalPadding = 2;
constexpr double kBadgeCornerRadius = 3;
constexpr double kBadgeFillOpacity = 0.2;

// Turns the badge constants into an InfoBadge::Look for the given colour, with the same margins on
// the left and right and on the top and bottom.
InfoBadge::Look badgeLook(const QColor &color)
{
    return {color,
            QMarginsF(kBadgeHorizontalPadding, kBadgeVerticalPadding, kBadgeHorizontalPadding, kBadgeVerticalPadding),
            kBadgeCornerRadius, kBadgeFillOpacity};
}
} // namespace

AnalysisResultCard::AnalysisResultCard(const AnalysisResultCardContent &content, QWidget *chart, QWidget *parent)
    : QWidget(parent), m_chart(chart), m_badge(new InfoBadge(content.badgeText, badgeLook(content.badgeColor))),
      m_value(new TextLabel(content.valueText, withWeight(Typography::callout(), QFont::DemiBold), content.valueColor))
{
    // Fixed vertically, so the card stays as tall as its content inside a taller column while
    // still taking the column's width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    const int padding = int(Spacing::lg);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Spacing::md));

    auto *name = new QVBoxLayout;
    name->setSpacing(kHeaderColumnSpacing);
    auto *nameLabel = new TextLabel(content.name, Typography::title3(), Colors::textPrimary());
    nameLabel->setObjectName(QStringLiteral("cardName"));
    m_badge->setObjectName(QStringLiteral("cardBadge"));
    name->addWidget(nameLabel, 0, Qt::AlignLeft);
    name->addWidget(m_badge, 0, Qt::AlignLeft);

    auto *value = new QVBoxLayout;
    value->setSpacing(kHeaderColumnSpacing);
    m_value->setObjectName(QStringLiteral("cardValue"));
    auto *caption = new TextLabel(content.valueCaption, Typography::caption2(), Colors::textTertiary());
    caption->setObjectName(QStringLiteral("cardValueCaption"));
    value->addWidget(m_value, 0, Qt::AlignRight);
    value->addWidget(caption, 0, Qt::AlignRight);

    auto *header = new QHBoxLayout;
    header->addLayout(name);
    header->addStretch(1);
    header->addLayout(value);
    column->addLayout(header);

    // With no chart, the statistics follow the header at the column's usual spacing.
    if (m_chart) {
        m_chart->setObjectName(QStringLiteral("cardChart"));
        column->addWidget(m_chart);
    }

    // The statistic index is row * 3 + item, so row 0 reads entries 0, 1 and 2 and row 1 reads 3,
    // 4 and 5. Together the two rows use the array's six entries exactly.
    for (size_t row = 0; row < 2; ++row) {
        auto *figures = new QHBoxLayout;
        for (size_t item = 0; item < 3; ++item) {
            const AnalysisResultCardContent::Statistic &statistic = content.statistics[row * 3 + item];
            // Stretches go only between items and not at the ends, so the first figure sits at the
            // leading edge, the third at the trailing edge, and the gaps between them are equal.
            if (item > 0)
                figures->addStretch(1);
            figures->addWidget(new StatisticItem(statistic.label, statistic.value), 0, Qt::AlignVCenter);
        }
        column->addLayout(figures);
    }
}

void AnalysisResultCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no pen only the fill is drawn, using the large corner radius and no outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surfaceElevated());
    painter.drawRoundedRect(QRectF(rect()), CornerRadius::lg, CornerRadius::lg);
}
