#include "DataManager.h"

#include "client/BinanceAPI.h"
#include "runtime/ModelBase.h"
#include "runtime/ModelOptions.h"

namespace {

// Every model gets the run's client unless its own options name another.
template <typename ModelOptions>
ModelOptions withClient(ModelOptions options, const std::shared_ptr<BinanceAPI> &client)
{
    if (!options.client)
        options.client = client;
    return options;
}

} // namespace

DataManager::DataManager(Options options, QObject *parent)
    : QObject(parent)
    , m_client(vantorel::requiredClient(options.client, "DataManager"))
    , m_futuresDataModel(vantorel::makeModel<FuturesDataModel>(withClient(std::move(options.futures), m_client)))
    , m_fundingRateDataModel(vantorel::makeModel<FundingRateDataModel>(withClient(std::move(options.fundingRate), m_client)))
    , m_connectionMonitor(vantorel::makeModel<ConnectionMonitor>(withClient(options.connection, m_client)))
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
