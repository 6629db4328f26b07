/*
 * Drives the market overview's published state by three means: restoring a stored snapshot,
 * running a refresh on a worker through ModelTask, and a repeating timer that starts refreshes.
 * m_refreshRunning is set and cleared only on the main thread and gates every entry point. As a
 * result, at most one refresh runs at a time, and a cache restore never overwrites a refresh in
 * progress. A refresh publishes its result, saves the snapshot on the worker, and only then clears
 * the flag and emits refreshEnded. Each setter emits changed() on its own, so one refresh emits
 * several changes.
 */
#include "MarketOverviewDataModel.h"

#include "MarketOverviewCacheManager.h"
#include "MarketOverviewRefresh.h"
#include "client/BinanceAPI.h"
#include "core/ConsoleLog.h"
#include "runtime/ModelOptions.h"
#include "runtime/ModelTask.h"
#include "runtime/ScanRun.h"

// Relies on m_options being declared after m_binanceAPI and m_cacheManager: both read options
// before it is moved from.
MarketOverviewDataModel::MarketOverviewDataModel(Options options, QObject *parent)
    : ModelBase(parent)
    , m_binanceAPI(vantorel::requiredClient(options.client, "MarketOverviewDataModel"))
    , m_cacheManager(std::make_shared<MarketOverviewCacheManager>(options.clock))
    , m_options(std::move(options))
{
}

MarketOverviewDataModel::~MarketOverviewDataModel()
{
    // Stops the timer so it cannot call refreshData() on a destroyed model.
    stopAutoRefresh();
}

void MarketOverviewDataModel::checkInitialData()
{
    if (isReleased())
        return;
    // With a refresh running there is nothing to restore, but the signal still fires so a caller
    // waiting on it is answered.
    if (m_refreshRunning) {
        emit initialDataChecked();
        return;
    }
    // The cache is captured by shared_ptr so the worker holds its own reference; the load runs off
    // the main thread.
    vantorel::ModelTask::start(this, [this, cache = m_cacheManager](vantorel::ModelTask &task) {
        std::optional<MarketOverviewCache> snapshot = cache->loadCache();
        task.onMain([this, snapshot = std::move(snapshot)] {
            // A refresh that started meanwhile would otherwise lose its loading state.
            if (snapshot && !m_refreshRunning)
                loadFromCache(*snapshot);
            emit initialDataChecked();
        });
    });
}

void MarketOverviewDataModel::loadFromCache(const MarketOverviewCache &snapshot)
{
    // Each setter emits changed(), so listeners see seven separate changes, the last two switching
    // to "has data, not loading".
    setTopDailyGainers(snapshot.topDailyGainers);
    setHighVolumeContracts(snapshot.highVolumeContracts);
    setRisingContractsCount(snapshot.risingContractsCount);
    setFallingContractsCount(snapshot.fallingContractsCount);
    setTotalContractsCount(snapshot.totalContractsCount);
    setHasInitialData(true);
    setIsLoading(false);
}

void MarketOverviewDataModel::fetchMarketData()
{
    // isReleased() stops new refreshes once the screen has let the model go.
    if (m_refreshRunning || isReleased())
        return;
    m_refreshRunning = true;
    setIsLoading(true);

    // A refresh runs to its end after the screen lets the model go: its snapshot is what the
    // next visit shows.
    vantorel::ModelTask::start(this, [this, api = m_binanceAPI, cache = m_cacheManager,
                                      options = m_options](vantorel::ModelTask &task) {
        vantorel::ScanRun run(*api, task.stopToken(), options.rateLimitPause);
        MarketOverviewRefresh refresh(run, {options.retryPause, options.maxConcurrentRequests});
        MarketOverviewResult result;
        try {
            result = refresh.run();
        } catch (const std::exception &error) {
            // On a stop request the task returns without posting anything to the main thread.
            if (task.stopRequested())
                return;
            vantorel::logLine("获取市场数据失败: ", error.what());
            // On failure, loading and the running flag are cleared and refreshEnded is emitted;
            // the published data and the stored snapshot stay as they were.
            task.onMain([this] {
                setIsLoading(false);
                m_refreshRunning = false;
                emit refreshEnded();
            });
            return;
        }

        // When onMain reports false, the task returns before saving, so nothing is written for an
        // undelivered result.
        if (!task.onMain([this, result] {
                setHighVolumeContracts(result.highVolumeContracts);
                setRisingContractsCount(result.risingContractsCount);
                setFallingContractsCount(result.fallingContractsCount);
                setTotalContractsCount(result.totalContractsCount);
                setTopDailyGainers(result.topDailyGainers);
                setIsLoading(false);
                setHasInitialData(true);
            }))
            return;
        // The main-thread callback took its own copy of result, so the lists can be moved into the
        // snapshot here; the stored time is options.clock() at save time.
        cache->saveCache(MarketOverviewCache{std::move(result.topDailyGainers), std::move(result.highVolumeContracts),
                                             result.risingContractsCount, result.fallingContractsCount,
                                             result.totalContractsCount, options.clock()});
        // The flag is cleared only after the save, so no new refresh can start until the snapshot
        // is written.
        task.onMain([this] {
            m_refreshRunning = false;
            emit refreshEnded();
        });
    });
}

void MarketOverviewDataModel::startAutoRefresh()
{
    // Each firing goes through refreshData(), which drops it while a refresh runs or after
    // release.
    startRepeatingTimer(m_options.refreshInterval, [this] { refreshData(); });
}

void MarketOverviewDataModel::stopAutoRefresh()
{
    stopRepeatingTimer();
}

void MarketOverviewDataModel::refreshData()
{
    // A firing during a refresh is dropped whole: that refresh saves a fresh snapshot anyway.
    // The stored snapshot stays until this refresh's result replaces it, so a refresh that
    // fails keeps the last good overview for the next visit.
    if (m_refreshRunning || isReleased())
        return;
    fetchMarketData();
}

void MarketOverviewDataModel::setHighVolumeContracts(std::vector<HighVolumeContract> value)
{
    m_highVolumeContracts = std::move(value);
    emit changed();
}

void MarketOverviewDataModel::setRisingContractsCount(int64_t value)
{
    m_risingContractsCount = value;
    emit changed();
}

void MarketOverviewDataModel::setFallingContractsCount(int64_t value)
{
    m_fallingContractsCount = value;
    emit changed();
}

void MarketOverviewDataModel::setTotalContractsCount(int64_t value)
{
    m_totalContractsCount = value;
    emit changed();
}

void MarketOverviewDataModel::setTopDailyGainers(std::vector<DailyGainerContract> value)
{
    m_topDailyGainers = std::move(value);
    emit changed();
}

void MarketOverviewDataModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void MarketOverviewDataModel::setHasInitialData(bool value)
{
    m_hasInitialData = value;
    emit changed();
}
