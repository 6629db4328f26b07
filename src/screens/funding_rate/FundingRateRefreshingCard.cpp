/*
 * The card shown over the dimmed table while a scan reruns. It is a vertical column holding the
 * spinning indicator and the label, and paintEvent draws its translucent rounded panel by hand.
 */
#include "FundingRateRefreshingCard.h"

#include "kit/DesignSystem.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/TextLabel.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// A regular indicator drawn half as large again.
constexpr double kIndicatorSize = 32 * 1.5;
constexpr double kPanelOpacity = 0.9;
// Around the card's content and between its two items.
constexpr int kPadding = int(Spacing::md);
constexpr int kItemSpacing = int(Spacing::sm);

} // namespace

FundingRateRefreshingCard::FundingRateRefreshingCard(QWidget *parent)
    : QWidget(parent),
      m_indicator(new LoadingIndicatorView(LoadingIndicatorView::LoadingStyle::rotate, Colors::primary(), kIndicatorSize))
{
    setObjectName(QStringLiteral("refreshingCard"));
    // The widget's own background stays transparent, so only the rounded panel is painted and the
    // corners outside it show whatever lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *label = new TextLabel(text(), Typography::callout(), Colors::textSecondary());
    label->setObjectName(QStringLiteral("refreshingText"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kItemSpacing);
    column->addWidget(m_indicator, 0, Qt::AlignHCenter);
    // The text stands a further 16 points below the indicator.
    column->addSpacing(int(Spacing::md));
    column->addWidget(label, 0, Qt::AlignHCenter);
    // A fixed size policy keeps the card at its content's size, so the grid cell it is centred in
    // cannot stretch it over the table.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FundingRateRefreshingCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::withOpacity(Colors::surface(), kPanelOpacity));
    painter.drawRoundedRect(QRectF(rect()), CornerRadius::lg, CornerRadius::lg);
}
