#pragma once

#include <QWidget>

#include <memory>

class HighVolumeContractsCard;
class MarketOverviewDataModel;
class MarketOverviewWelcomeView;
class MarketTrendStatsCard;
class BatchedUpdate;
class QAction;
class QScrollArea;
class RadarScanningView;
class TopDailyGainersCard;

// The market overview tab. Owns its model, made with the screen and released with it (a
// refresh still running keeps the model alive until it ends). Shows the radar while a first
// refresh runs, the welcome view before any data, and otherwise the three result cards,
// which keep the previous values while a later refresh runs or after it fails. Each
// appearance restores a fresh snapshot and restarts the 600-second refresh timer; F5, Ctrl+R
// and the desktop's standard Refresh key refresh the shown results. Main thread.
class MarketOverviewView : public QWidget
{
    Q_OBJECT

public:
    enum class State { scanning, welcome, results };
    Q_ENUM(State)

    // The screen owns `model` (made with the screen, released with it); none: a model of
    // its own with the default options.
    explicit MarketOverviewView(std::shared_ptr<MarketOverviewDataModel> model = nullptr, QWidget *parent = nullptr);
    ~MarketOverviewView() override;

    // The state the model's two flags call for.
    static State stateFor(bool isLoading, bool hasInitialData);

    State state() const { return m_state; }
    bool isViewActive() const { return m_isViewActive; }
    const std::shared_ptr<MarketOverviewDataModel> &marketDataModel() const { return m_marketDataModel; }
    // The results' refresh: starts a refresh while the screen is shown, else does nothing.
    QAction *refreshAction() const { return m_refreshAction; }

    // The widgets of the current state; null when another state is shown.
    MarketOverviewWelcomeView *welcomeView() const { return m_welcomeView; }
    RadarScanningView *radarView() const { return m_radarView; }
    QScrollArea *resultsView() const { return m_resultsView; }
    TopDailyGainersCard *topDailyGainersCard() const { return m_gainersCard; }
    HighVolumeContractsCard *highVolumeContractsCard() const { return m_highVolumeCard; }
    MarketTrendStatsCard *marketTrendStatsCard() const { return m_trendCard; }

signals:
    // The screen has switched to another of its three states.
    void stateChanged(MarketOverviewView::State state);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleUpdate();
    void modelChanged();
    void showState(State state);
    void refresh();

    std::shared_ptr<MarketOverviewDataModel> m_marketDataModel;
    bool m_isViewActive = true;
    State m_state = State::welcome;
    QWidget *m_stateView = nullptr;
    MarketOverviewWelcomeView *m_welcomeView = nullptr;
    RadarScanningView *m_radarView = nullptr;
    QScrollArea *m_resultsView = nullptr;
    TopDailyGainersCard *m_gainersCard = nullptr;
    HighVolumeContractsCard *m_highVolumeCard = nullptr;
    MarketTrendStatsCard *m_trendCard = nullptr;
    QAction *m_refreshAction;
    BatchedUpdate *m_batch = nullptr;
};
