/*
 * Adapts WelcomeCard to the market overview by passing its emblem, texts and button settings, and
 * turns the card's scanClicked signal into the callback given at construction.
 */
#include "MarketOverviewWelcomeView.h"

MarketOverviewWelcomeView::MarketOverviewWelcomeView(std::function<void()> onScanTapped, QWidget *parent)
    : WelcomeCard({"chart.bar.xaxis", title(), description(), scanText(), ButtonPlacement::apart, 1.05, true}, parent),
      m_onScanTapped(std::move(onScanTapped))
{
    setObjectName(QStringLiteral("marketOverviewWelcomeView"));
    connect(this, &WelcomeCard::scanClicked, this, [this] {
        // An empty std::function is skipped, so a view made without a callback ignores presses.
        if (m_onScanTapped)
            m_onScanTapped();
    });
}

bool MarketOverviewWelcomeView::isHovered() const
{
    return scanButton()->isHovered();
}
