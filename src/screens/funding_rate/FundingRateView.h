#pragma once

#include "FundingRateDataModel.h"
#include "FundingRateEmptyStateView.h"
#include "FundingRateHeaderView.h"
#include "FundingRateRadarScanningView.h"
#include "FundingRateRefreshingCard.h"
#include "FundingRateTable.h"
#include "FundingRateWelcomeView.h"
#include "kit/ScanScreen.h"

#include <QPointer>

// The funding-rate tab. Shows the application's one funding-rate scan, which it does not own:
// the radar while a scan runs before any result, the welcome card before any result, and
// otherwise the header over the result table; while a later scan runs the table stands dimmed
// to half under the card "正在刷新数据..." and fills again as matches come; once a scan has
// ended with nothing, the empty state. The refresh keys rescan a shown table (not a dimmed
// one). Main thread.
class FundingRateView : public ScanModelScreen<FundingRateDataModel>
{
    Q_OBJECT

public:
    using State = ScanScreen::State;

    // What the results area shows.
    enum class Results { refreshing, empty, table };
    Q_ENUM(Results)

    static constexpr double kRefreshingOpacity = 0.5;

    explicit FundingRateView(FundingRateDataModel *model, QWidget *parent = nullptr);

    static Results resultsFor(bool isLoading, bool listIsEmpty);

    // What the results area shows; meaningful in the results state.
    Results results() const { return m_results; }
    // The table's opacity as drawn now.
    double tableOpacity() const;

    // The widgets of the current state; null when another state is shown.
    FundingRateWelcomeView *welcomeView() const { return m_welcomeView; }
    FundingRateRadarScanningView *radarView() const { return m_radarView; }
    FundingRateHeaderView *headerView() const { return m_headerView; }
    FundingRateTable *table() const { return m_table; }
    FundingRateEmptyStateView *emptyStateView() const { return m_emptyStateView; }
    FundingRateRefreshingCard *refreshingCard() const { return m_refreshingCard; }

protected:
    StateView makeStateView(State state) override;
    void refresh() override;
    void appeared() override;

private:
    void syncResults();

    Results m_results = Results::table;
    QPointer<FundingRateWelcomeView> m_welcomeView;
    QPointer<FundingRateRadarScanningView> m_radarView;
    QPointer<FundingRateHeaderView> m_headerView;
    QPointer<FundingRateTable> m_table;
    QPointer<FundingRateEmptyStateView> m_emptyStateView;
    QPointer<FundingRateRefreshingCard> m_refreshingCard;
};
