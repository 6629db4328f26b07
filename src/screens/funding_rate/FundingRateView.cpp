/*
 * The funding-rate screen. ScanModelScreen picks the state, and makeStateView builds that state's
 * widget together with its sync callback. The results state stacks the table, the empty card and
 * the refreshing card in one grid cell, and syncResults chooses which of them to show from the
 * model's loading flag and its list. refresh() rescans on request, and appeared() runs the model's
 * initial data check.
 */
#include "FundingRateView.h"

#include "kit/DesignSystem.h"
#include "kit/FadeEffect.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace DesignSystem;

FundingRateView::FundingRateView(FundingRateDataModel *model, QWidget *parent) : ScanModelScreen(model, parent)
{
    setObjectName(QStringLiteral("fundingRateView"));
    modelChanged();
}

FundingRateView::Results FundingRateView::resultsFor(bool isLoading, bool listIsEmpty)
{
    // Loading is tested before emptiness, so a rerun shows the refreshing card even when the last
    // scan found nothing; loading with an empty list gives refreshing, not empty.
    if (isLoading)
        return Results::refreshing;
    return listIsEmpty ? Results::empty : Results::table;
}

double FundingRateView::tableOpacity() const
{
    // With no table yet, or no opacity effect on it, the table counts as fully opaque.
    const auto *effect = m_table ? qobject_cast<QGraphicsOpacityEffect *>(m_table->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

FundingRateView::StateView FundingRateView::makeStateView(State state)
{
    switch (state) {
    case State::scanning:
        m_radarView = new FundingRateRadarScanningView(m_model);
        return {m_radarView, [this] { m_radarView->sync(); }};
    case State::welcome:
        m_welcomeView = new FundingRateWelcomeView(m_model);
        return {m_welcomeView, [this] { m_welcomeView->sync(); }};
    case State::results:
        break;
    }
    auto *results = new QWidget;
    results->setObjectName(QStringLiteral("fundingRateResults"));
    m_headerView = new FundingRateHeaderView(m_model);
    m_table = new FundingRateTable;
    m_emptyStateView = new FundingRateEmptyStateView;
    m_refreshingCard = new FundingRateRefreshingCard;
    // The three share one place; the card lies over the dimmed table.
    auto *area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(m_table, 0, 0);
    area->addWidget(m_emptyStateView, 0, 0);
    area->addWidget(m_refreshingCard, 0, 0, Qt::AlignCenter);
    auto *column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::xl));
    column->addWidget(m_headerView);
    column->addLayout(area, 1);
    return {results, [this] { syncResults(); }};
}

void FundingRateView::syncResults()
{
    m_headerView->sync();
    m_results = resultsFor(m_model->isLoading(), m_model->abnormalFundingRates().empty());
    const bool refreshing = m_results == Results::refreshing;
    m_table->setRecords(m_model->abnormalFundingRates());
    m_table->setVisible(m_results != Results::empty);
    // The effect is added or removed only when the refreshing state changes, so repeated syncs do
    // not replace an installed effect.
    if (refreshing && !m_table->graphicsEffect()) {
        m_table->setGraphicsEffect(new FadeEffect(kRefreshingOpacity, m_table));
    } else if (!refreshing && m_table->graphicsEffect()) {
        // Qt deletes the widget's current effect when it is replaced, here with nullptr, so the
        // old fade is not leaked.
        m_table->setGraphicsEffect(nullptr);
    }
    m_refreshingCard->setVisible(refreshing);
    m_emptyStateView->setErrorText(m_model->errorMessage());
    m_emptyStateView->setVisible(m_results == Results::empty);
    // The refresh action is enabled only while the plain table shows, which matches the checks in
    // refresh().
    refreshAction()->setEnabled(m_results == Results::table);
}

void FundingRateView::refresh()
{
    // The refresh keys rescan only the shown, undimmed table, never over a running scan.
    if (state() != State::results || m_results != Results::table || m_model->isScanRunning())
        return;
    m_model->scanFundingRates();
}

void FundingRateView::appeared()
{
    m_model->checkInitialData();
}
