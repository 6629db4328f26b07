#include "MarketOverviewView.h"

#include "kit/BatchedUpdate.h"

#include "HighVolumeContractsCard.h"
#include "MarketOverviewDataModel.h"
#include "MarketOverviewWelcomeView.h"
#include "MarketTrendStatsCard.h"
#include "TopDailyGainersCard.h"
#include "kit/DesignSystem.h"
#include "kit/RadarScanningView.h"
#include "kit/RefreshShortcuts.h"
#include "kit/ScrollPage.h"
#include "runtime/ModelBase.h"

#include <QAction>
#include <QKeySequence>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace DesignSystem;

MarketOverviewView::MarketOverviewView(std::shared_ptr<MarketOverviewDataModel> model, QWidget *parent)
    : QWidget(parent),
      m_marketDataModel(model ? std::move(model) : vantorel::makeModel<MarketOverviewDataModel>()),
      m_refreshAction(new QAction(QStringLiteral("Refresh"), this))
{
    m_batch = new BatchedUpdate(this, [this] { modelChanged(); });
    setObjectName(QStringLiteral("marketOverviewView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_refreshAction->setObjectName(QStringLiteral("marketOverviewRefreshAction"));
    m_refreshAction->setShortcuts(RefreshShortcuts::keys());
    m_refreshAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_refreshAction, &QAction::triggered, this, &MarketOverviewView::refresh);
    addAction(m_refreshAction);

    connect(m_marketDataModel.get(), &MarketOverviewDataModel::changed, this, &MarketOverviewView::scheduleUpdate);
    showState(stateFor(m_marketDataModel->isLoading(), m_marketDataModel->hasInitialData()));
}

MarketOverviewView::~MarketOverviewView()
{
    // The model may outlive the screen while a refresh ends; it must not call back into it.
    disconnect(m_marketDataModel.get(), nullptr, this, nullptr);
}

MarketOverviewView::State MarketOverviewView::stateFor(bool isLoading, bool hasInitialData)
{
    if (hasInitialData)
        return State::results;
    return isLoading ? State::scanning : State::welcome;
}

void MarketOverviewView::scheduleUpdate()
{
    m_batch->schedule();
}

void MarketOverviewView::modelChanged()
{
    const State wanted = stateFor(m_marketDataModel->isLoading(), m_marketDataModel->hasInitialData());
    if (wanted != m_state)
        showState(wanted);
    else if (m_state == State::results) {
        m_gainersCard->setGainers(m_marketDataModel->topDailyGainers());
        m_highVolumeCard->setContracts(m_marketDataModel->highVolumeContracts());
        m_trendCard->setCounts(m_marketDataModel->risingContractsCount(), m_marketDataModel->fallingContractsCount(),
                               m_marketDataModel->totalContractsCount());
    }
}

void MarketOverviewView::showState(State state)
{
    // Each state's view is made anew, so the radar starts from its first frame and the
    // welcome button from rest.
    delete m_stateView;
    m_welcomeView = nullptr;
    m_radarView = nullptr;
    m_resultsView = nullptr;
    m_gainersCard = nullptr;
    m_highVolumeCard = nullptr;
    m_trendCard = nullptr;
    m_state = state;

    switch (state) {
    case State::scanning: {
        auto *scanning = new QWidget;
        scanning->setObjectName(QStringLiteral("marketOverviewScanning"));
        m_radarView = new RadarScanningView;
        auto *centre = new QVBoxLayout(scanning);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(m_radarView, 0, Qt::AlignCenter);
        m_stateView = scanning;
        break;
    }
    case State::welcome:
        m_welcomeView = new MarketOverviewWelcomeView([this] { m_marketDataModel->fetchMarketData(); });
        m_stateView = m_welcomeView;
        break;
    case State::results: {
        m_gainersCard = new TopDailyGainersCard(m_marketDataModel->topDailyGainers());
        m_highVolumeCard = new HighVolumeContractsCard(m_marketDataModel->highVolumeContracts());
        m_trendCard = new MarketTrendStatsCard(m_marketDataModel->risingContractsCount(),
                                               m_marketDataModel->fallingContractsCount(),
                                               m_marketDataModel->totalContractsCount());
        const int gap = int(Spacing::xl);
        auto *page = new ScrollPage(QMargins(gap, gap, gap, gap), gap);
        page->setObjectName(QStringLiteral("marketOverviewResults"));
        page->content()->setObjectName(QStringLiteral("marketOverviewResultsContent"));
        page->addWidget(m_gainersCard);
        page->addWidget(m_highVolumeCard);
        page->addWidget(m_trendCard);
        m_resultsView = page;
        m_stateView = m_resultsView;
        break;
    }
    }
    m_refreshAction->setEnabled(state == State::results);
    layout()->addWidget(m_stateView);
    // Shown now rather than on the layout's next pass, so the state is on screen at once.
    m_stateView->show();
    emit stateChanged(state);
}

void MarketOverviewView::refresh()
{
    // Like pulling the results down: only on the results, and only while the screen is shown.
    if (m_state != State::results || !m_isViewActive)
        return;
    m_marketDataModel->fetchMarketData();
}

void MarketOverviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the dock is no new appearance of the screen.
    if (event->spontaneous())
        return;
    m_isViewActive = true;
    m_marketDataModel->checkInitialData();
    m_marketDataModel->startAutoRefresh();
}

void MarketOverviewView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_isViewActive = false;
}

void MarketOverviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::background());
}
