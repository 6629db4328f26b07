#include "MarketOverviewWelcomeView.h"

#include "kit/CircleEmblem.h"
#include "kit/DesignSystem.h"
#include "kit/GradientScanButton.h"
#include "kit/TextLabel.h"

#include <QVBoxLayout>

using namespace DesignSystem;

MarketOverviewWelcomeView::MarketOverviewWelcomeView(std::function<void()> onScanTapped, QWidget *parent)
    : QWidget(parent), m_onScanTapped(std::move(onScanTapped)),
      m_scanButton(new GradientScanButton(scanText(), "magnifyingglass"))
{
    setObjectName(QStringLiteral("marketOverviewWelcomeView"));
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    auto *emblem = new CircleEmblem("chart.bar.xaxis", 120, 48, QFont::Light);
    emblem->setObjectName(QStringLiteral("welcomeEmblem"));

    auto *titleLabel = new TextLabel(title(), withWeight(Typography::title1(), QFont::Bold), Colors::textPrimary());
    titleLabel->setObjectName(QStringLiteral("welcomeTitle"));
    auto *descriptionLabel = new TextLabel(description(), Typography::callout(), Colors::textSecondary());
    descriptionLabel->setObjectName(QStringLiteral("welcomeDescription"));
    descriptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // No line limit: a narrow view wraps the description further instead of cutting it.
    descriptionLabel->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(int(Spacing::md));
    texts->addWidget(titleLabel, 0, Qt::AlignHCenter);
    texts->addWidget(descriptionLabel);

    // Every gap is spelled out: the layout would leave out its spacing next to a stretch.
    const int gap = int(Spacing::xl);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(0);
    column->addStretch(1);
    column->addSpacing(gap);
    column->addWidget(emblem, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    column->addLayout(texts);
    column->addSpacing(gap);
    column->addStretch(1);
    column->addSpacing(gap);
    column->addWidget(m_scanButton, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    column->addStretch(1);

    connect(m_scanButton, &GradientScanButton::clicked, this, [this] {
        if (m_onScanTapped)
            m_onScanTapped();
    });
}

bool MarketOverviewWelcomeView::isHovered() const
{
    return m_scanButton->isHovered();
}
