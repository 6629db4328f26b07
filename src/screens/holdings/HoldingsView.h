#pragma once

#include "EmptyStateView.h"
#include "FuturesDataModel.h"
#include "HeaderStatsView.h"
#include "HoldingsRadarScanningView.h"
#include "HoldingsResultList.h"
#include "HoldingsWelcomeView.h"
#include "kit/ScanScreen.h"

#include <QPointer>

// The holdings tab. Shows the application's one holdings scan, which it does not own: the radar
// while a scan runs before any result, the welcome card before any result, and otherwise the
// header over the result list, or over the empty state once a scan has ended with nothing.
// Each appearance applies a stored snapshot up to 600 seconds old (never over a running scan);
// the refresh keys rescan a shown list while no scan runs. Main thread.
class HoldingsView : public ScanModelScreen<FuturesDataModel>
{
    Q_OBJECT

public:
    using State = ScanScreen::State;

    explicit HoldingsView(FuturesDataModel *model, QWidget *parent = nullptr);

    // Whether the result layout shows the empty state rather than the list.
    static bool showsEmptyState(bool isLoading, bool listIsEmpty);

    // The widgets of the current state; null when another state is shown.
    HoldingsWelcomeView *welcomeView() const { return m_welcomeView; }
    HoldingsRadarScanningView *radarView() const { return m_radarView; }
    HeaderStatsView *headerView() const { return m_headerView; }
    HoldingsResultList *resultList() const { return m_resultList; }
    EmptyStateView *emptyStateView() const { return m_emptyStateView; }
    bool isShowingEmptyState() const;

protected:
    StateView makeStateView(State state) override;
    void refresh() override;
    void appeared() override;

private:
    void syncResults();

    QPointer<HoldingsWelcomeView> m_welcomeView;
    QPointer<HoldingsRadarScanningView> m_radarView;
    QPointer<HeaderStatsView> m_headerView;
    QPointer<HoldingsResultList> m_resultList;
    QPointer<EmptyStateView> m_emptyStateView;
};
