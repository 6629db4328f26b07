#pragma once

#include "HoldingsRecords.h"
#include "runtime/SnapshotTime.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class BinanceAPI;
class HoldingsCacheManager;
class QTimer;

// Intervals and pauses of a FuturesDataModel; the defaults are the application's.
struct FuturesDataModelOptions
{
    // The exchange the model asks; none: a client of BinanceAPI::environmentBaseURL().
    std::shared_ptr<BinanceAPI> client;
    std::chrono::milliseconds refreshInterval = std::chrono::seconds(600);
    // The pause after a 429 or 418 reply that carries no Retry-After.
    std::chrono::milliseconds rateLimitPause = std::chrono::seconds(60);
    vantorel::WallClock clock = vantorel::systemNow;
};

// The holdings scan: keeps contracts (no "USDC") with at least 10 million USDT of turnover
// and a top-trader position long/short ratio below 1, sortable by that ratio; saves each
// finished result as a snapshot and rescans every 600 seconds. Lives on the main thread
// (all published state is written there); the scan runs on a worker. Own it through
// vantorel::makeModel so that a running scan keeps it alive.
class FuturesDataModel : public QObject, public std::enable_shared_from_this<FuturesDataModel>
{
    Q_OBJECT

public:
    using Options = FuturesDataModelOptions;

    explicit FuturesDataModel(Options options = {}, QObject *parent = nullptr);
    ~FuturesDataModel() override;

    const std::vector<SymbolData> &filteredSymbols() const { return m_filteredSymbols; }
    bool isLoading() const { return m_isLoading; }
    const QString &lastUpdate() const { return m_lastUpdate; }
    const QString &errorMessage() const { return m_errorMessage; }
    int scannedCount() const { return m_scannedCount; }
    int totalCount() const { return m_totalCount; }
    const QString &currentScannedSymbol() const { return m_currentScannedSymbol; }
    SortOrder longShortRatioSortOrder() const { return m_longShortRatioSortOrder; }
    bool hasInitialData() const { return m_hasInitialData; }

    // The welcome view shows the scan animation at once, before the scan's own reset.
    void setIsLoading(bool value);

    // Applies a stored snapshot at most 600 seconds old (read on a worker thread); does
    // nothing while a scan runs, whose own result is about to replace it.
    void checkInitialData();
    // Starts a scan and returns at once; ignored while one runs, since two runs would mix
    // their rows. scanEnded() follows when it has finished (snapshot saved) or failed.
    void scanData();
    bool isScanRunning() const { return m_scanRunning; }

    void startAutoRefresh();
    void stopAutoRefresh();

    // none → ascending → descending → none, then re-sorts the list.
    void toggleLongShortRatioSort();

signals:
    // Every assignment of published state, also of an unchanged value.
    void changed();
    void scanEnded();
    // A checkInitialData() has finished, whether or not it applied a snapshot.
    void initialDataChecked();

private:
    void refreshData();
    void loadFromCache(const HoldingsCache &snapshot);
    void applySorting();

    void setFilteredSymbols(std::vector<SymbolData> value);
    void setLastUpdate(const QString &value);
    void setErrorMessage(const QString &value);
    void setScannedCount(int value);
    void setTotalCount(int value);
    void setCurrentScannedSymbol(const QString &value);
    void setLongShortRatioSortOrder(SortOrder value);
    void setHasInitialData(bool value);

    std::vector<SymbolData> m_filteredSymbols;
    bool m_isLoading = false;
    QString m_lastUpdate;
    QString m_errorMessage;
    int m_scannedCount = 0;
    int m_totalCount = 0;
    QString m_currentScannedSymbol;
    SortOrder m_longShortRatioSortOrder = SortOrder::none;
    bool m_hasInitialData = false;

    std::shared_ptr<BinanceAPI> m_binanceAPI;
    std::shared_ptr<HoldingsCacheManager> m_cacheManager;
    std::vector<SymbolData> m_originalSymbols; // scan order; the source of the list and the snapshot
    QTimer *m_refreshTimer = nullptr;
    Options m_options;
    bool m_scanRunning = false;
};
