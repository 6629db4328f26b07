#pragma once

#include "HoldingsRecords.h"
#include "runtime/ScanModel.h"
#include "runtime/SnapshotTime.h"

#include <chrono>
#include <memory>
#include <vector>

class BinanceAPI;
class HoldingsCacheManager;

// The holdings scan: keeps contracts (no "USDC") with at least 10 million USDT of turnover
// and a top-trader position long/short ratio below 1, sortable by that ratio; saves each
// finished result as a snapshot and rescans every 600 seconds. Lives on the main thread
// (all published state is written there); the scan runs on a worker. Own it through
// vantorel::makeModel.
class FuturesDataModel : public vantorel::ScanModel
{
    Q_OBJECT

public:
    using Options = vantorel::RefreshingModelOptions;

    explicit FuturesDataModel(Options options, QObject *parent = nullptr);
    ~FuturesDataModel() override;

    const std::vector<SymbolData> &filteredSymbols() const { return m_filteredSymbols; }
    SortOrder longShortRatioSortOrder() const { return m_longShortRatioSortOrder; }

    // Applies a stored snapshot at most 600 seconds old (read on a worker thread), which
    // clears the failure of a scan since; does nothing while a scan runs, whose own result is
    // about to replace it.
    void checkInitialData();
    // Starts a scan and returns at once; ignored while one runs, since two runs would mix
    // their rows. scanEnded() follows when it has finished (snapshot saved) or failed.
    void scanData();

    // none → ascending → descending → none, then re-sorts the list.
    void toggleLongShortRatioSort();

signals:
    // A checkInitialData() has finished, whether or not it applied a snapshot.
    void initialDataChecked();

protected:
    void refreshData() override;
    void scanNow() override { scanData(); }

private:
    void loadFromCache(const HoldingsCache &snapshot);
    void applySorting();

    void setFilteredSymbols(std::vector<SymbolData> value);
    void setLongShortRatioSortOrder(SortOrder value);

    std::vector<SymbolData> m_filteredSymbols;
    SortOrder m_longShortRatioSortOrder = SortOrder::none;

    std::shared_ptr<HoldingsCacheManager> m_cacheManager;
    std::vector<SymbolData> m_originalSymbols; // scan order; the source of the list and the snapshot
};
