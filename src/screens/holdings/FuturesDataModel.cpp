#include "FuturesDataModel.h"

#include "HoldingsCacheManager.h"
#include "HoldingsScan.h"
#include "core/Decimal.h"

#include <algorithm>

FuturesDataModel::FuturesDataModel(Options options, QObject *parent)
    : ScanModel({options, options.refreshInterval, QStringLiteral("错误: "), vantorel::ModelTask::Ending::withApplication},
                parent)
    , m_cacheManager(std::make_shared<HoldingsCacheManager>(options.clock))
{
    startAutoRefresh();
}

FuturesDataModel::~FuturesDataModel() = default;

void FuturesDataModel::checkInitialData()
{
    if (isScanRunning()) {
        emit initialDataChecked();
        return;
    }
    vantorel::ModelTask::start(this, [this, cache = m_cacheManager](vantorel::ModelTask &task) {
        std::optional<HoldingsCache> snapshot = cache->loadCache();
        task.onMain([this, snapshot = std::move(snapshot)] {
            // A scan that started meanwhile owns the list now.
            if (snapshot && !isScanRunning())
                loadFromCache(*snapshot);
            emit initialDataChecked();
        });
    });
}

void FuturesDataModel::loadFromCache(const HoldingsCache &snapshot)
{
    m_originalSymbols = snapshot.filteredSymbols;
    // The selected order holds for restored rows as for scanned ones.
    applySorting();
    setIsLoading(false);
    setHasInitialData(true);
    setLastUpdate(vantorel::localTimeOfDay(snapshot.lastUpdated));
    // The stored result is shown as after a restart: a failure of the scan since then no
    // longer stands beside it.
    setErrorMessage(QString());
}

void FuturesDataModel::scanData()
{
    // The worker's copy of the scan-order list, for the snapshot.
    auto rows = std::make_shared<std::vector<SymbolData>>();
    ScanJob<SymbolData> job;
    job.scan = [rows](vantorel::ScanRun &run, const HoldingsScan::Steps &steps) {
        HoldingsScan::Steps recording = steps;
        recording.found = [rows, &steps](const SymbolData &row) {
            rows->push_back(row);
            return steps.found(row);
        };
        return HoldingsScan::run(run, recording);
    };
    job.found = [this](const SymbolData &row) {
        m_originalSymbols.push_back(row);
        applySorting();
    };
    job.afterFinish = [rows, cache = m_cacheManager, now = clock()] {
        cache->saveCache(HoldingsCache{std::move(*rows), now()});
    };
    startScan(std::move(job), [this] {
        setFilteredSymbols({});
        m_originalSymbols.clear();
    });
}

void FuturesDataModel::refreshData()
{
    // A firing during a scan is dropped whole: that scan saves a fresh snapshot anyway.
    // The stored snapshot stays until this scan's finished result replaces it, so a scan
    // that fails keeps the last good list for the next start.
    if (isScanRunning())
        return;
    scanData();
}

void FuturesDataModel::toggleLongShortRatioSort()
{
    switch (m_longShortRatioSortOrder) {
    case SortOrder::none:
        setLongShortRatioSortOrder(SortOrder::ascending);
        break;
    case SortOrder::ascending:
        setLongShortRatioSortOrder(SortOrder::descending);
        break;
    case SortOrder::descending:
        setLongShortRatioSortOrder(SortOrder::none);
        break;
    }
    applySorting();
}

void FuturesDataModel::applySorting()
{
    std::vector<SymbolData> rows = m_originalSymbols;
    if (m_longShortRatioSortOrder != SortOrder::none) {
        const auto key = [](const SymbolData &row) { return vantorel::parseDecimal(row.longShortRatio).value_or(0.0); };
        const bool ascending = m_longShortRatioSortOrder == SortOrder::ascending;
        std::stable_sort(rows.begin(), rows.end(), [&](const SymbolData &a, const SymbolData &b) {
            return ascending ? key(a) < key(b) : key(a) > key(b);
        });
    }
    setFilteredSymbols(std::move(rows));
}

void FuturesDataModel::setFilteredSymbols(std::vector<SymbolData> value)
{
    m_filteredSymbols = std::move(value);
    emit changed();
}

void FuturesDataModel::setLongShortRatioSortOrder(SortOrder value)
{
    m_longShortRatioSortOrder = value;
    emit changed();
}
