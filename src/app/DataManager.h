#pragma once

#include "runtime/ConnectionMonitor.h"
#include "screens/funding_rate/FundingRateDataModel.h"
#include "screens/holdings/FuturesDataModel.h"

#include <QObject>

#include <memory>

class BinanceAPI;

// The options of the three models a DataManager makes; the defaults are the application's.
struct DataManagerOptions
{
    // The exchange every model of the run asks unless its own options name another;
    // required.
    std::shared_ptr<BinanceAPI> client;
    FuturesDataModel::Options futures;
    FundingRateDataModel::Options fundingRate;
    ConnectionMonitor::Options connection;
};

// Holds the application's long-lived models — the holdings scan, the funding-rate scan
// and the connection monitor — and announces every change of any of them as its own
// changed(). One for the application's life; lives on the main thread.
class DataManager : public QObject
{
    Q_OBJECT

public:
    using Options = DataManagerOptions;

    explicit DataManager(Options options, QObject *parent = nullptr);
    ~DataManager() override;

    FuturesDataModel *futuresDataModel() const { return m_futuresDataModel.get(); }
    FundingRateDataModel *fundingRateDataModel() const { return m_fundingRateDataModel.get(); }
    ConnectionMonitor *connectionMonitor() const { return m_connectionMonitor.get(); }
    // The client the three models use, for the models the screens make.
    const std::shared_ptr<BinanceAPI> &client() const { return m_client; }

signals:
    // Once per change of any of the three models, synchronously, without saying which.
    void changed();

private:
    std::shared_ptr<BinanceAPI> m_client;
    std::shared_ptr<FuturesDataModel> m_futuresDataModel;
    std::shared_ptr<FundingRateDataModel> m_fundingRateDataModel;
    std::shared_ptr<ConnectionMonitor> m_connectionMonitor;
};
