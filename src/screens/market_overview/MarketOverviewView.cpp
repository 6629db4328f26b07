/*
 * Binds the market overview screen to its shared model. The constructor routes every model change
 * to ScanScreen's scheduleUpdate and calls modelChanged once, so the screen matches the model
 * before any signal arrives. The overrides give ScanScreen the model's loading and initial-data
 * flags, and makeStateView builds a new widget tree for each State. For results it also returns a
 * callback that copies the model's lists and counts into the existing cards. refresh and appeared
 * only forward to the model's fetch, initial-data check and auto-refresh.
 */
#include "MarketOverviewView.h"

#include "MarketOverviewDataModel.h"
#include "kit/DesignSystem.h"
#include "kit/ScrollPage.h"
#include "runtime/ModelBase.h"

#include <QAction>
#include <QVBoxLayout>

using namespace DesignSystem;

MarketOverviewView::MarketOverviewView(std::shared_ptr<MarketOverviewDataModel> model, QWidget *parent)
    : ScanScreen(parent),
      m_marketDataModel(std::move(model))
{
    setObjectName(QStringLiteral("marketOverviewView"));
    refreshAction()->setObjectName(QStringLiteral("marketOverviewRefreshAction"));
    connect(m_marketDataModel.get(), &MarketOverviewDataModel::changed, this, &MarketOverviewView::scheduleUpdate);
    // Run once here because the changed connection only covers later changes; without it the first
    // state would wait for the model's next change.
    modelChanged();
}

MarketOverviewView::~MarketOverviewView()
{
    // The model may outlive the screen while a refresh ends; it must not call back into it.
    disconnect(m_marketDataModel.get(), nullptr, this, nullptr);
}

bool MarketOverviewView::isLoading() const
{
    return m_marketDataModel->isLoading();
}

bool MarketOverviewView::hasInitialData() const
{
    return m_marketDataModel->hasInitialData();
}

// Each call makes new widgets and keeps them in QPointer members, which turn null once those
// widgets are destroyed. The second member of StateView is a callback; it does nothing for
// scanning and welcome.
MarketOverviewView::StateView MarketOverviewView::makeStateView(State state)
{
    switch (state) {
    case State::scanning: {
        auto *scanning = new QWidget;
        scanning->setObjectName(QStringLiteral("marketOverviewScanning"));
        m_radarView = new RadarScanningView;
        auto *centre = new QVBoxLayout(scanning);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(m_radarView, 0, Qt::AlignCenter);
        return {scanning, [] {}};
    }
    case State::welcome:
        // The scan button fetches straight from the model, so it works even though refresh()
        // ignores every state but results.
        m_welcomeView = new MarketOverviewWelcomeView([this] { m_marketDataModel->fetchMarketData(); });
        return {m_welcomeView, [] {}};
    case State::results:
        // results leaves the switch so the cards below start from the model's current values.
        break;
    }
    m_gainersCard = new TopDailyGainersCard(m_marketDataModel->topDailyGainers());
    m_highVolumeCard = new HighVolumeContractsCard(m_marketDataModel->highVolumeContracts());
    m_trendCard = new MarketTrendStatsCard(m_marketDataModel->risingContractsCount(),
                                           m_marketDataModel->fallingContractsCount(),
                                           m_marketDataModel->totalContractsCount());
    // One gap serves as the page margin on all four sides and as the spacing between the cards.
    const int gap = int(Spacing::xl);
    auto *page = new ScrollPage(QMargins(gap, gap, gap, gap), gap);
    page->setObjectName(QStringLiteral("marketOverviewResults"));
    page->content()->setObjectName(QStringLiteral("marketOverviewResultsContent"));
    page->addWidget(m_gainersCard);
    page->addWidget(m_highVolumeCard);
    page->addWidget(m_trendCard);
    m_resultsView = page;
    // Later model changes go through this callback into the same three cards, so the page is not
    // rebuilt.
    return {page, [this] { syncResults(); }};
}

void MarketOverviewView::syncResults()
{
    m_gainersCard->setGainers(m_marketDataModel->topDailyGainers());
    m_highVolumeCard->setContracts(m_marketDataModel->highVolumeContracts());
    m_trendCard->setCounts(m_marketDataModel->risingContractsCount(), m_marketDataModel->fallingContractsCount(),
                           m_marketDataModel->totalContractsCount());
    refreshAction()->setEnabled(true);
}

void MarketOverviewView::refresh()
{
    // The refresh keys refresh only shown results.
    if (state() != State::results)
        return;
    m_marketDataModel->fetchMarketData();
}

// Each appearance first asks the model to check its initial data, then restarts its automatic
// refresh.
void MarketOverviewView::appeared()
{
    m_marketDataModel->checkInitialData();
    m_marketDataModel->startAutoRefresh();
}
