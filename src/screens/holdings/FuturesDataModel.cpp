#include "FuturesDataModel.h"

#include "HoldingsCacheManager.h"
#include "HoldingsScan.h"
#include "client/BinanceAPI.h"
#include "core/Decimal.h"
#include "runtime/ModelTask.h"
#include "runtime/RateLimitGate.h"

#include <QTimer>

#include <algorithm>

FuturesDataModel::FuturesDataModel(Options options, QObject *parent)
    : QObject(parent)
    , m_binanceAPI(options.client ? options.client : std::make_shared<BinanceAPI>())
    , m_cacheManager(std::make_shared<HoldingsCacheManager>(options.clock))
    , m_options(std::move(options))
{
    startAutoRefresh();
}

FuturesDataModel::~FuturesDataModel()
{
    stopAutoRefresh();
}

void FuturesDataModel::checkInitialData()
{
    std::shared_ptr<FuturesDataModel> self = vantorel::sharedModel(this);
    if (!self)
        return;
    if (m_scanRunning) {
        emit initialDataChecked();
        return;
    }
    vantorel::ModelTask::start(this, self, [this, cache = m_cacheManager](vantorel::ModelTask &task) {
        std::optional<HoldingsCache> snapshot = cache->loadCache();
        task.onMain([this, snapshot = std::move(snapshot)] {
            // A scan that started meanwhile owns the list now.
            if (snapshot && !m_scanRunning)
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
}

void FuturesDataModel::scanData()
{
    if (m_scanRunning)
        return;
    std::shared_ptr<FuturesDataModel> self = vantorel::sharedModel(this);
    if (!self)
        return;
    m_scanRunning = true;

    setIsLoading(true);
    setErrorMessage(QString());
    setScannedCount(0);
    setFilteredSymbols({});
    m_originalSymbols.clear();

    vantorel::ModelTask::start(this, self,
                               [this, api = m_binanceAPI, cache = m_cacheManager,
                                options = m_options](vantorel::ModelTask &task) {
        RateLimitGate gate(task.stopToken(), options.rateLimitPause);
        std::vector<SymbolData> rows; // the worker's copy of the scan-order list, for the snapshot
        HoldingsScan::Steps steps;
        steps.counted = [&](int totalCount) { return task.onMain([this, totalCount] { setTotalCount(totalCount); }); };
        steps.progress = [&](int scannedCount, const std::string &symbol) {
            return task.onMain([this, scannedCount, symbol = QString::fromStdString(symbol)] {
                setScannedCount(scannedCount);
                setCurrentScannedSymbol(symbol);
            });
        };
        steps.found = [&](const SymbolData &row) {
            rows.push_back(row);
            return task.onMain([this, row] {
                m_originalSymbols.push_back(row);
                applySorting();
            });
        };

        const ScanOutcome outcome = HoldingsScan::run(*api, gate, steps);
        if (outcome.kind == ScanOutcome::Kind::stopped)
            return;
        if (outcome.kind == ScanOutcome::Kind::failed) {
            task.onMain([this, error = QString::fromStdString(outcome.error)] {
                setErrorMessage(QStringLiteral("错误: ") + error);
                setIsLoading(false);
                setCurrentScannedSymbol(QString());
                m_scanRunning = false;
                emit scanEnded();
            });
            return;
        }
        const vantorel::SnapshotTime finishedAt = options.clock();
        if (!task.onMain([this, finishedAt] {
                setLastUpdate(vantorel::localTimeOfDay(finishedAt));
                setIsLoading(false);
                setHasInitialData(true);
                setCurrentScannedSymbol(QString());
            }))
            return;
        cache->saveCache(HoldingsCache{std::move(rows), options.clock()});
        task.onMain([this] {
            m_scanRunning = false;
            emit scanEnded();
        });
    });
}

void FuturesDataModel::startAutoRefresh()
{
    stopAutoRefresh();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setTimerType(Qt::PreciseTimer);
    m_refreshTimer->setInterval(m_options.refreshInterval);
    connect(m_refreshTimer, &QTimer::timeout, this, &FuturesDataModel::refreshData);
    m_refreshTimer->start();
}

void FuturesDataModel::stopAutoRefresh()
{
    if (!m_refreshTimer)
        return;
    m_refreshTimer->stop();
    m_refreshTimer->deleteLater();
    m_refreshTimer = nullptr;
}

void FuturesDataModel::refreshData()
{
    // A firing during a scan is dropped whole: that scan saves a fresh snapshot anyway.
    if (m_scanRunning)
        return;
    m_cacheManager->clearCache();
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

void FuturesDataModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void FuturesDataModel::setLastUpdate(const QString &value)
{
    m_lastUpdate = value;
    emit changed();
}

void FuturesDataModel::setErrorMessage(const QString &value)
{
    m_errorMessage = value;
    emit changed();
}

void FuturesDataModel::setScannedCount(int value)
{
    m_scannedCount = value;
    emit changed();
}

void FuturesDataModel::setTotalCount(int value)
{
    m_totalCount = value;
    emit changed();
}

void FuturesDataModel::setCurrentScannedSymbol(const QString &value)
{
    m_currentScannedSymbol = value;
    emit changed();
}

void FuturesDataModel::setLongShortRatioSortOrder(SortOrder value)
{
    m_longShortRatioSortOrder = value;
    emit changed();
}

void FuturesDataModel::setHasInitialData(bool value)
{
    m_hasInitialData = value;
    emit changed();
}
