#include "FundingRateDataModel.h"

#include "FundingRateScan.h"
#include "client/BinanceAPI.h"
#include "runtime/ModelTask.h"
#include "runtime/RateLimitGate.h"

#include <QTimer>

#include <algorithm>

FundingRateDataModel::FundingRateDataModel(Options options, QObject *parent)
    : QObject(parent)
    , m_binanceAPI(options.client ? options.client : std::make_shared<BinanceAPI>())
    , m_options(std::move(options))
{
    startAutoRefresh();
}

FundingRateDataModel::~FundingRateDataModel()
{
    stopAutoRefresh();
}

void FundingRateDataModel::checkInitialData()
{
}

void FundingRateDataModel::scanFundingRates()
{
    if (m_scanRunning)
        return;
    std::shared_ptr<FundingRateDataModel> self = vantorel::sharedModel(this);
    if (!self)
        return;
    m_scanRunning = true;

    setIsLoading(true);
    setErrorMessage(QString());
    setScannedCount(0);
    setAbnormalFundingRates({});

    vantorel::ModelTask::start(this, self, [this, api = m_binanceAPI, options = m_options](vantorel::ModelTask &task) {
        RateLimitGate gate(task.stopToken(), options.rateLimitPause);
        FundingRateScan::Steps steps;
        steps.counted = [&](int totalCount) { return task.onMain([this, totalCount] { setTotalCount(totalCount); }); };
        steps.progress = [&](int scannedCount, const std::string &symbol) {
            return task.onMain([this, scannedCount, symbol = QString::fromStdString(symbol)] {
                setScannedCount(scannedCount);
                setCurrentScannedSymbol(symbol);
            });
        };
        steps.found = [&](const FundingRateData &record) {
            return task.onMain([this, record] {
                std::vector<FundingRateData> list = m_abnormalFundingRates;
                list.push_back(record);
                setAbnormalFundingRates(list);
                std::stable_sort(list.begin(), list.end(), [](const FundingRateData &a, const FundingRateData &b) {
                    return a.fundingRatePercent < b.fundingRatePercent;
                });
                setAbnormalFundingRates(std::move(list));
            });
        };

        const ScanOutcome outcome = FundingRateScan::run(*api, gate, steps);
        if (outcome.kind == ScanOutcome::Kind::stopped)
            return;
        const vantorel::SnapshotTime finishedAt = options.clock();
        task.onMain([this, outcome, finishedAt] {
            if (outcome.kind == ScanOutcome::Kind::finished) {
                setLastUpdate(vantorel::localTimeOfDay(finishedAt));
                setIsLoading(false);
                setHasInitialData(true);
                setCurrentScannedSymbol(QString());
            } else {
                setErrorMessage(QStringLiteral("错误: ") + QString::fromStdString(outcome.error));
                setIsLoading(false);
                setCurrentScannedSymbol(QString());
            }
            m_scanRunning = false;
            emit scanEnded();
        });
    });
}

void FundingRateDataModel::startAutoRefresh()
{
    stopAutoRefresh();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setTimerType(Qt::PreciseTimer);
    m_refreshTimer->setInterval(m_options.refreshInterval);
    connect(m_refreshTimer, &QTimer::timeout, this, &FundingRateDataModel::refreshData);
    m_refreshTimer->start();
}

void FundingRateDataModel::stopAutoRefresh()
{
    if (!m_refreshTimer)
        return;
    m_refreshTimer->stop();
    m_refreshTimer->deleteLater();
    m_refreshTimer = nullptr;
}

void FundingRateDataModel::refreshData()
{
    scanFundingRates();
}

void FundingRateDataModel::setAbnormalFundingRates(std::vector<FundingRateData> value)
{
    m_abnormalFundingRates = std::move(value);
    emit changed();
}

void FundingRateDataModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void FundingRateDataModel::setLastUpdate(const QString &value)
{
    m_lastUpdate = value;
    emit changed();
}

void FundingRateDataModel::setErrorMessage(const QString &value)
{
    m_errorMessage = value;
    emit changed();
}

void FundingRateDataModel::setScannedCount(int value)
{
    m_scannedCount = value;
    emit changed();
}

void FundingRateDataModel::setTotalCount(int value)
{
    m_totalCount = value;
    emit changed();
}

void FundingRateDataModel::setCurrentScannedSymbol(const QString &value)
{
    m_currentScannedSymbol = value;
    emit changed();
}

void FundingRateDataModel::setHasInitialData(bool value)
{
    m_hasInitialData = value;
    emit changed();
}
