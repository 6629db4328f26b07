/*
 * Builds the status row from three named groups: scan progress, last update and match count.
 * showState decides from the model which of them are visible. All three start hidden, so the row
 * shows nothing until the first showState. Each later call rewrites the texts it needs before it
 * toggles visibility.
 */
#include "BuyingOpportunityStatusBar.h"

#include "BuyingOpportunityInlineDataModel.h"
#include "BuyingOpportunityStyle.h"
#include "kit/DesignSystem.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>

using namespace DesignSystem;
using namespace BuyingOpportunityStyle;

namespace {

// A part of the row: its widgets side by side, `spacing` apart.
QWidget *part(const char *name, int spacing, std::initializer_list<QWidget *> widgets)
{
    auto *part = new QWidget;
    part->setObjectName(QString::fromLatin1(name));
    auto *layout = new QHBoxLayout(part);
    // Zero margins leave the row's kDefaultSpacing as the only gap between groups.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    return part;
}

} // namespace

BuyingOpportunityStatusBar::BuyingOpportunityStatusBar(QWidget *parent)
    : QWidget(parent),
      m_spinner(new LoadingIndicatorView(LoadingIndicatorView::LoadingStyle::rotate, Colors::textSecondary(),
                                         kSpinnerBox * kSpinnerScale)),
      // The scanned symbol has no colour of its own: the theme's text colour.
      m_currentSymbol(TextLabel::named("currentScannedSymbol", {}, Typography::caption(), Colors::textPrimary())),
      m_progress(TextLabel::named("scanProgress", {}, Typography::caption(), Colors::textSecondary())),
      m_lastUpdate(TextLabel::named("lastUpdate", {}, Typography::caption(), Colors::textSecondary())),
      m_count(
          TextLabel::named("opportunityCount", {}, withWeight(Typography::caption(), QFont::Medium), Colors::success()))
{
    setObjectName(QStringLiteral("statusBar"));
    m_spinner->setObjectName(QStringLiteral("scanSpinner"));
    // The spinner keeps its full box in the row and is drawn at 0.8 of it, centred.
    auto *spinnerBox = new QWidget;
    spinnerBox->setFixedSize(kSpinnerBox, kSpinnerBox);
    auto *spinnerLayout = new QHBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_scanning = part("scanningStatus", int(Spacing::sm), {spinnerBox, m_currentSymbol, m_progress});
    auto *clock = new SymbolImage("clock", kClockSymbol, QFont::Normal, Colors::textSecondary());
    clock->setObjectName(QStringLiteral("lastUpdateClock"));
    m_updated = part("lastUpdateStatus", int(Spacing::sm), {clock, m_lastUpdate});
    m_found =
        part("foundStatus", int(Spacing::xs),
             {TextLabel::named("foundLabel", QStringLiteral("找到"), Typography::caption(), Colors::textSecondary()),
              m_count,
              TextLabel::named("foundUnit", QStringLiteral("个机会"), Typography::caption(), Colors::textSecondary())});

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kDefaultSpacing);
    row->addWidget(m_scanning);
    row->addWidget(m_updated);
    // The stretch pushes the match count to the right edge while the other groups stay at the
    // left.
    row->addStretch(1);
    row->addWidget(m_found);
    m_scanning->hide();
    m_updated->hide();
    m_found->hide();
}

void BuyingOpportunityStatusBar::showState(const BuyingOpportunityInlineDataModel &model)
{
    const bool loading = model.isLoading();
    if (loading) {
        // The progress texts change only while loading; after the scan ends they keep their last
        // values inside the hidden group.
        m_currentSymbol->setText(QStringLiteral("扫描中：") + model.currentScannedSymbol());
        // For example, 12 of 340 contracts scanned shows "(12/340)".
        m_progress->setText(QStringLiteral("(%1/%2)").arg(model.scannedCount()).arg(model.totalCount()));
    } else {
        m_lastUpdate->setText(QStringLiteral("最后更新：") + model.lastUpdate());
    }
    m_scanning->setVisible(loading);
    // An empty lastUpdate means no scan has completed yet, so this group stays hidden too.
    m_updated->setVisible(!loading && !model.lastUpdate().isEmpty());
    const size_t found = model.opportunities().size();
    m_count->setText(QString::number(found));
    // The count is written even when it is zero, but its group is shown only for one match or
    // more.
    m_found->setVisible(found > 0);
}
