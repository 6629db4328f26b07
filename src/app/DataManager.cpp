#include "DataManager.h"

#include "runtime/ModelBase.h"

DataManager::DataManager(Options options, QObject *parent)
    : QObject(parent)
    , m_futuresDataModel(vantorel::makeModel<FuturesDataModel>(std::move(options.futures)))
    , m_fundingRateDataModel(vantorel::makeModel<FundingRateDataModel>(std::move(options.fundingRate)))
    , m_connectionMonitor(vantorel::makeModel<ConnectionMonitor>(options.connection))
{
    // Direct connections: the forward happens inside the model's own notification. Each
    // ends with this object, so a destroyed manager hears nothing more.
    connect(m_fundingRateDataModel.get(), &FundingRateDataModel::changed, this, &DataManager::changed);
    connect(m_futuresDataModel.get(), &FuturesDataModel::changed, this, &DataManager::changed);
    connect(m_connectionMonitor.get(), &ConnectionMonitor::changed, this, &DataManager::changed);
}

// Releasing the models stops their timers; a model whose task still runs lives on until
// the task ends without starting anything more.
DataManager::~DataManager() = default;
