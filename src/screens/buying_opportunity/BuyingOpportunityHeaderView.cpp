/*
 * Builds the buying-opportunity header: title and subtitle stacked on the left, the scan button
 * pushed right by a stretch, and the status bar under both, all inside an xl inset. The button's
 * click reaches the screen only through the callback given at construction. showState is how the
 * model's state reaches the header: it toggles the button and hands the model on to the status
 * bar. paintEvent fills the surface and draws the bottom rule.
 */
#include "BuyingOpportunityHeaderView.h"

#include "BuyingOpportunityInlineDataModel.h"
#include "BuyingOpportunityStatusBar.h"
#include "BuyingOpportunityStyle.h"
#include "kit/DesignSystem.h"
#include "kit/GradientScanButton.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;
using namespace BuyingOpportunityStyle;

namespace {

// Sizes and fonts of the header's scan button, kept apart so the constructor stays a layout.
GradientScanButton::Look headerButtonLook()
{
    GradientScanButton::Look look;
    look.symbolPointSize = kHeaderButtonSymbol;
    look.symbolWeight = QFont::Medium;
    look.font = Typography::subheadline();
    look.spacing = Spacing::sm;
    look.padding = QMarginsF(Spacing::lg, Spacing::sm, Spacing::lg, Spacing::sm);
    look.cornerRadius = CornerRadius::md;
    return look;
}

} // namespace

// The button and status bar are made without a parent; the layouts installed on this widget
// reparent them.
BuyingOpportunityHeaderView::BuyingOpportunityHeaderView(std::function<void()> onScanTapped, QWidget *parent)
    : QWidget(parent), m_onScanTapped(std::move(onScanTapped)),
      m_scanButton(new GradientScanButton(QStringLiteral("立即扫描"), "magnifyingglass", headerButtonLook())),
      m_statusBar(new BuyingOpportunityStatusBar)
{
    setObjectName(QStringLiteral("headerView"));
    m_scanButton->setObjectName(QStringLiteral("headerScanButton"));

    TextLabel *title =
        TextLabel::named("headerTitle", QStringLiteral("买入时机扫描"), Typography::title2(), Colors::textPrimary());
    TextLabel *subtitle = TextLabel::named("headerSubtitle", QStringLiteral("筛选4h线StochRSI < 5且MACD > 0的合约"),
                                           Typography::callout(), Colors::textSecondary());
    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(int(Spacing::xs));
    titles->addWidget(title, 0, Qt::AlignLeft);
    titles->addWidget(subtitle, 0, Qt::AlignLeft);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(kDefaultSpacing);
    top->addLayout(titles);
    // The stretch takes the spare width, so the button sits at the right edge whatever the titles'
    // length.
    top->addStretch(1);
    top->addWidget(m_scanButton, 0, Qt::AlignVCenter);

    const int inset = int(Spacing::xl);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(int(Spacing::md));
    column->addLayout(top);
    column->addWidget(m_statusBar);

    connect(m_scanButton, &GradientScanButton::clicked, this, [this] {
        // Calling an empty std::function would throw; the check lets a header built without a
        // callback ignore presses.
        if (m_onScanTapped)
            m_onScanTapped();
    });
}

void BuyingOpportunityHeaderView::showState(const BuyingOpportunityInlineDataModel &model)
{
    // Disabled for as long as the model reports loading, so the button cannot ask for a scan while
    // one runs.
    m_scanButton->setEnabled(!model.isLoading());
    m_statusBar->showState(model);
}

void BuyingOpportunityHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::surface());
    // One pixel row at the very bottom, drawn after the fill so it stays visible over it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Colors::withOpacity(Colors::primary(), kHeaderRuleOpacity));
}
