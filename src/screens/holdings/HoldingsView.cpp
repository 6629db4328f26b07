/*
 * Switches the holdings tab between radar, welcome and results layouts that the base screen builds
 * per state, and syncs the current one from the model. Guarded pointers make each accessor null
 * once its state's widgets are gone.
 */
#include "HoldingsView.h"

#include "TradingListHeaderView.h"
#include "kit/DesignSystem.h"

#include <QAction>
#include <QVBoxLayout>

using namespace DesignSystem;

HoldingsView::HoldingsView(FuturesDataModel *model, QWidget *parent) : ScanModelScreen(model, parent)
{
    setObjectName(QStringLiteral("holdingsView"));
    // Syncs once at construction so that the first state shown already matches the model.
    modelChanged();
}

bool HoldingsView::showsEmptyState(bool isLoading, bool listIsEmpty)
{
    // An empty list during loading still shows the list rather than the empty card, as at a scan's
    // start, just after the list was cleared.
    return listIsEmpty && !isLoading;
}

bool HoldingsView::isShowingEmptyState() const
{
    // The results layout keeps both widgets and toggles them, so a hidden card counts as not
    // shown.
    return m_emptyStateView && !m_emptyStateView->isHidden();
}

HoldingsView::StateView HoldingsView::makeStateView(State state)
{
    switch (state) {
    case State::scanning:
        m_radarView = new HoldingsRadarScanningView(m_model);
        return {m_radarView, [this] { m_radarView->sync(); }};
    case State::welcome:
        m_welcomeView = new HoldingsWelcomeView(m_model);
        return {m_welcomeView, [this] { m_welcomeView->sync(); }};
    case State::results:
        break;
    }
    // The header sits over the list and the empty card; both take stretch 1 and only one is
    // visible at a time.
    auto *results = new QWidget;
    results->setObjectName(QStringLiteral("holdingsResults"));
    m_headerView = new HeaderStatsView(m_model);
    m_resultList = new HoldingsResultList(m_model);
    m_emptyStateView = new EmptyStateView;
    auto *column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::xl));
    column->addWidget(m_headerView);
    column->addWidget(m_resultList, 1);
    column->addWidget(m_emptyStateView, 1);
    return {results, [this] { syncResults(); }};
}

void HoldingsView::syncResults()
{
    m_headerView->sync();
    const bool empty = showsEmptyState(m_model->isLoading(), m_model->filteredSymbols().empty());
    m_emptyStateView->setErrorText(m_model->errorMessage());
    m_emptyStateView->setVisible(empty);
    m_resultList->setVisible(!empty);
    m_resultList->headerView()->sync();
    m_resultList->setSymbols(m_model->filteredSymbols());
    // Refresh is off over the empty card, matching refresh()'s own check.
    refreshAction()->setEnabled(!empty);
}

void HoldingsView::refresh()
{
    // The refresh keys rescan only a shown list, and never over a running scan.
    if (state() != State::results || isShowingEmptyState() || m_model->isScanRunning())
        return;
    m_model->scanData();
}

void HoldingsView::appeared()
{
    m_model->checkInitialData();
}
