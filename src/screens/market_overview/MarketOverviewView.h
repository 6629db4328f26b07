#pragma once

#include "HighVolumeContractsCard.h"
#include "MarketOverviewWelcomeView.h"
#include "MarketTrendStatsCard.h"
#include "TopDailyGainersCard.h"
#include "kit/RadarScanningView.h"
#include "kit/ScanScreen.h"

#include <QPointer>
#include <QScrollArea>

#include <memory>

class MarketOverviewDataModel;

// The market overview tab. Owns its model, made with the screen and released with it (a
// refresh still running keeps the model alive until it ends). Shows the radar while a first
// refresh runs, the welcome view before any data, and otherwise the three result cards,
// which keep the previous values while a later refresh runs or after it fails. Each
// appearance restores a fresh snapshot and restarts the 600-second refresh timer; F5, Ctrl+R
// and the desktop's standard Refresh key refresh the shown results. Main thread.
class MarketOverviewView : public ScanScreen
{
    Q_OBJECT

public:
    using State = ScanScreen::State;

    // The screen owns `model` (made with the screen, released with it).
    explicit MarketOverviewView(std::shared_ptr<MarketOverviewDataModel> model, QWidget *parent = nullptr);
    ~MarketOverviewView() override;

    const std::shared_ptr<MarketOverviewDataModel> &marketDataModel() const { return m_marketDataModel; }

    // The widgets of the current state; null when another state is shown.
    MarketOverviewWelcomeView *welcomeView() const { return m_welcomeView; }
    RadarScanningView *radarView() const { return m_radarView; }
    QScrollArea *resultsView() const { return m_resultsView; }
    TopDailyGainersCard *topDailyGainersCard() const { return m_gainersCard; }
    HighVolumeContractsCard *highVolumeContractsCard() const { return m_highVolumeCard; }
    MarketTrendStatsCard *marketTrendStatsCard() const { return m_trendCard; }

protected:
    bool isLoading() const override;
    bool hasInitialData() const override;
    StateView makeStateView(State state) override;
    void refresh() override;
    void appeared() override;

private:
    void syncResults();

    std::shared_ptr<MarketOverviewDataModel> m_marketDataModel;
    QPointer<MarketOverviewWelcomeView> m_welcomeView;
    QPointer<RadarScanningView> m_radarView;
    QPointer<QScrollArea> m_resultsView;
    QPointer<TopDailyGainersCard> m_gainersCard;
    QPointer<HighVolumeContractsCard> m_highVolumeCard;
    QPointer<MarketTrendStatsCard> m_trendCard;
};
