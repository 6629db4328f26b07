#pragma once

#include "MarketOverviewRecords.h"
#include "runtime/SnapshotTime.h"

#include "runtime/ModelBase.h"
#include "runtime/ModelOptions.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class BinanceAPI;
class MarketOverviewCacheManager;

// The options of a MarketOverviewDataModel: a refreshing model's, and how its per-contract
// requests run; the defaults are the application's.
struct MarketOverviewDataModelOptions : vantorel::RefreshingModelOptions
{
    // Between the two attempts of a funding-rate or daily-candle request.
    std::chrono::milliseconds retryPause = std::chrono::milliseconds(100);
    // Per-contract requests in flight at once.
    int maxConcurrentRequests = 16;
};

// The market overview: rising and falling counts, the high-volume contracts among the first
// 200 of the list and the top six daily gainers, stored as a snapshot after each refresh
// and restored while it is at most 600 seconds old. Lives on the main thread (all
// published state is written there); a refresh runs on a worker. The screen owns it
// through vantorel::makeModel, so a refresh still running keeps it alive.
class MarketOverviewDataModel : public vantorel::ModelBase
{
    Q_OBJECT

public:
    using Options = MarketOverviewDataModelOptions;

    explicit MarketOverviewDataModel(Options options, QObject *parent = nullptr);
    ~MarketOverviewDataModel() override;

    const std::vector<HighVolumeContract> &highVolumeContracts() const { return m_highVolumeContracts; }
    int64_t risingContractsCount() const { return m_risingContractsCount; }
    int64_t fallingContractsCount() const { return m_fallingContractsCount; }
    int64_t totalContractsCount() const { return m_totalContractsCount; }
    const std::vector<DailyGainerContract> &topDailyGainers() const { return m_topDailyGainers; }
    bool isLoading() const { return m_isLoading; }
    bool hasInitialData() const { return m_hasInitialData; }

    // Restores a stored snapshot at most 600 seconds old (read on a worker thread); does
    // nothing while a refresh runs, whose result is about to replace it.
    void checkInitialData();
    // Starts a refresh and returns at once; ignored while one runs.
    void fetchMarketData();
    bool isRefreshRunning() const { return m_refreshRunning; }

    // (Re)starts the 600-second refresh timer: first firing one interval from now.
    void startAutoRefresh();
    void stopAutoRefresh();

signals:
    // Every assignment of published state, also of an unchanged value.
    void changed();
    // A refresh has published (and saved its snapshot) or failed.
    void refreshEnded();
    // A checkInitialData() has finished, whether or not it restored a snapshot.
    void initialDataChecked();

private:
    void refreshData();
    void loadFromCache(const MarketOverviewCache &snapshot);

    void setHighVolumeContracts(std::vector<HighVolumeContract> value);
    void setRisingContractsCount(int64_t value);
    void setFallingContractsCount(int64_t value);
    void setTotalContractsCount(int64_t value);
    void setTopDailyGainers(std::vector<DailyGainerContract> value);
    void setIsLoading(bool value);
    void setHasInitialData(bool value);

    std::vector<HighVolumeContract> m_highVolumeContracts;
    int64_t m_risingContractsCount = 0;
    int64_t m_fallingContractsCount = 0;
    int64_t m_totalContractsCount = 0;
    std::vector<DailyGainerContract> m_topDailyGainers;
    bool m_isLoading = false;
    bool m_hasInitialData = false;

    std::shared_ptr<BinanceAPI> m_binanceAPI;
    std::shared_ptr<MarketOverviewCacheManager> m_cacheManager;
    Options m_options;
    bool m_refreshRunning = false;
};
