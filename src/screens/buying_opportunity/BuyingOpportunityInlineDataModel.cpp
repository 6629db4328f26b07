#include "BuyingOpportunityInlineDataModel.h"

#include "BuyingOpportunityScan.h"
#include "client/BinanceAPI.h"
#include "runtime/ModelTask.h"
#include "runtime/RateLimitGate.h"

#include <algorithm>

BuyingOpportunityInlineDataModel::BuyingOpportunityInlineDataModel(Options options, QObject *parent)
    : QObject(parent)
    , m_binanceAPI(options.client ? options.client : std::make_shared<BinanceAPI>())
    , m_options(std::move(options))
{
}

BuyingOpportunityInlineDataModel::~BuyingOpportunityInlineDataModel() = default;

void BuyingOpportunityInlineDataModel::checkInitialData()
{
    setHasInitialData(false);
}

void BuyingOpportunityInlineDataModel::scanBuyingOpportunities()
{
    // isLoading is set here, on the main thread, and cleared only when the scan has ended.
    if (m_isLoading)
        return;
    const std::weak_ptr<BuyingOpportunityInlineDataModel> weakSelf = weak_from_this();
    Q_ASSERT_X(!weakSelf.expired(), "BuyingOpportunityInlineDataModel", "own the model through vantorel::makeModel");
    if (weakSelf.expired())
        return;

    setIsLoading(true);
    setErrorMessage(QString());
    setScannedCount(0);
    setOpportunities({});

    // The worker keeps the client and options, not the model: it takes the model only for
    // the moment of each main-thread batch, so releasing the screen ends the scan.
    auto keepAlive = std::make_shared<int>(0);
    vantorel::ModelTask::start(this, keepAlive, [weakSelf, api = m_binanceAPI, options = m_options](vantorel::ModelTask &task) {
        auto onModel = [&task, &weakSelf](auto batch) {
            const std::shared_ptr<BuyingOpportunityInlineDataModel> model = weakSelf.lock();
            if (!model)
                return false;
            return task.onMain([model = model.get(), batch] { batch(*model); });
        };

        RateLimitGate gate(task.stopToken(), options.rateLimitPause);
        BuyingOpportunityScan::Steps steps;
        steps.counted = [&](int totalCount) {
            return onModel([totalCount](BuyingOpportunityInlineDataModel &model) { model.setTotalCount(totalCount); });
        };
        steps.progress = [&](int scannedCount, const std::string &symbol) {
            return onModel([scannedCount, symbol = QString::fromStdString(symbol)](BuyingOpportunityInlineDataModel &model) {
                model.setScannedCount(scannedCount);
                model.setCurrentScannedSymbol(symbol);
            });
        };
        steps.found = [&](const BuyingOpportunityItemInline &record) {
            return onModel([record](BuyingOpportunityInlineDataModel &model) { model.addOpportunity(record); });
        };

        const ScanOutcome outcome = BuyingOpportunityScan::run(*api, gate, options.clock, steps);
        if (outcome.kind == ScanOutcome::Kind::stopped)
            return;
        const vantorel::SnapshotTime finishedAt = options.clock();
        onModel([outcome, finishedAt](BuyingOpportunityInlineDataModel &model) {
            if (outcome.kind == ScanOutcome::Kind::finished) {
                model.setLastUpdate(vantorel::localTimeOfDay(finishedAt));
                model.setIsLoading(false);
                model.setHasInitialData(true);
                model.setCurrentScannedSymbol(QString());
            } else {
                model.setErrorMessage(QStringLiteral("扫描失败: ") + QString::fromStdString(outcome.error));
                model.setIsLoading(false);
                model.setCurrentScannedSymbol(QString());
            }
            emit model.scanEnded();
        });
    });
}

void BuyingOpportunityInlineDataModel::addOpportunity(const BuyingOpportunityItemInline &record)
{
    std::vector<BuyingOpportunityItemInline> list = m_opportunities;
    list.push_back(record);
    // Stable: records with equal StochRSI (0 is common) keep the order they were found in.
    std::stable_sort(list.begin(), list.end(),
                     [](const BuyingOpportunityItemInline &a, const BuyingOpportunityItemInline &b) {
                         return a.stochRSI < b.stochRSI;
                     });
    setOpportunities(std::move(list));
}

void BuyingOpportunityInlineDataModel::setOpportunities(std::vector<BuyingOpportunityItemInline> value)
{
    m_opportunities = std::move(value);
    emit changed();
}

void BuyingOpportunityInlineDataModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void BuyingOpportunityInlineDataModel::setLastUpdate(const QString &value)
{
    m_lastUpdate = value;
    emit changed();
}

void BuyingOpportunityInlineDataModel::setErrorMessage(const QString &value)
{
    m_errorMessage = value;
    emit changed();
}

void BuyingOpportunityInlineDataModel::setScannedCount(int value)
{
    m_scannedCount = value;
    emit changed();
}

void BuyingOpportunityInlineDataModel::setTotalCount(int value)
{
    m_totalCount = value;
    emit changed();
}

void BuyingOpportunityInlineDataModel::setCurrentScannedSymbol(const QString &value)
{
    m_currentScannedSymbol = value;
    emit changed();
}

void BuyingOpportunityInlineDataModel::setHasInitialData(bool value)
{
    m_hasInitialData = value;
    emit changed();
}
