/*
 * Lays out the analysis header on a SurfaceCard column in two rows. The titles and the
 * last-analysis column share the top row, where a stretch pushes the column to the trailing edge.
 * The info badges sit in the row below, packed at the leading edge. Only the last-analysis text
 * changes after construction, and setLastUpdate also decides whether its column shows.
 */
#include "AnalysisHeader.h"

#include "kit/DesignSystem.h"
#include "kit/InfoBadge.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {
constexpr int kTitleSpacing = int(Spacing::xs);
constexpr int kLastUpdateSpacing = 2;
// A row's default spacing between neighbours; the card's own column spacing is wider.
constexpr int kBadgeSpacing = int(Spacing::sm);
} // namespace

AnalysisHeader::AnalysisHeader(const QString &title, const QString &subtitle, const QList<Badge> &badges,
                               QWidget *parent)
    : SurfaceCard(Spacing::lg, Spacing::md, parent), m_lastUpdateColumn(new QWidget),
      m_lastUpdate(new TextLabel(QString(), Typography::caption(), Colors::textSecondary()))
{
    auto *titles = new QVBoxLayout;
    titles->setSpacing(kTitleSpacing);
    auto *titleLabel = new TextLabel(title, Typography::title1(), Colors::textPrimary());
    titleLabel->setObjectName(QStringLiteral("headerTitle"));
    auto *subtitleLabel = new TextLabel(subtitle, Typography::subheadline(), Colors::textSecondary());
    subtitleLabel->setObjectName(QStringLiteral("headerSubtitle"));
    titles->addWidget(titleLabel, 0, Qt::AlignLeft);
    titles->addWidget(subtitleLabel, 0, Qt::AlignLeft);

    m_lastUpdateColumn->setObjectName(QStringLiteral("lastUpdateColumn"));
    auto *lastUpdate = new QVBoxLayout(m_lastUpdateColumn);
    lastUpdate->setContentsMargins(0, 0, 0, 0);
    lastUpdate->setSpacing(kLastUpdateSpacing);
    lastUpdate->addWidget(new TextLabel(QStringLiteral("最后分析"), Typography::caption2(), Colors::textTertiary()), 0,
                          Qt::AlignRight);
    m_lastUpdate->setObjectName(QStringLiteral("lastUpdate"));
    lastUpdate->addWidget(m_lastUpdate, 0, Qt::AlignRight);
    // The column stays hidden until setLastUpdate gets a non-empty text, so a new header shows no
    // caption without a time under it.
    m_lastUpdateColumn->hide();

    auto *top = new QHBoxLayout;
    top->addLayout(titles);
    top->addStretch(1);
    top->addWidget(m_lastUpdateColumn, 0, Qt::AlignVCenter);

    auto *badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(kBadgeSpacing);
    // One InfoBadge is made per entry, in the order given. An empty list leaves the row with only
    // its stretch.
    for (const Badge &badge : badges)
        badgeRow->addWidget(new InfoBadge(badge.text, badge.description));
    // The trailing stretch keeps each badge at its own width instead of spreading the badges over
    // the row.
    badgeRow->addStretch(1);

    contentLayout()->addLayout(top);
    contentLayout()->addLayout(badgeRow);
}

void AnalysisHeader::setLastUpdate(const QString &lastUpdate)
{
    m_lastUpdate->setText(lastUpdate);
    // Visibility follows the text alone. An empty text hides the caption too, and it also replaces
    // the earlier time, so lastUpdate then returns empty.
    m_lastUpdateColumn->setVisible(!lastUpdate.isEmpty());
}

QString AnalysisHeader::lastUpdate() const
{
    return m_lastUpdate->text();
}
