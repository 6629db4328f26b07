#pragma once

#include "FundingRateData.h"
#include "runtime/ScanModel.h"
#include "runtime/SnapshotTime.h"

#include <chrono>
#include <memory>
#include <vector>

class BinanceAPI;

// The funding-rate scan: keeps contracts with at least 50 million USDT of turnover and a
// funding rate below -0.1 %, most negative first, and rescans every 600 seconds. Lives on
// the main thread (all published state is written there); the scan runs on a worker.
// Own it through vantorel::makeModel.
class FundingRateDataModel : public vantorel::ScanModel
{
    Q_OBJECT

public:
    using Options = vantorel::RefreshingModelOptions;

    explicit FundingRateDataModel(Options options, QObject *parent = nullptr);
    ~FundingRateDataModel() override;

    const std::vector<FundingRateData> &abnormalFundingRates() const { return m_abnormalFundingRates; }

    // Nothing to restore: this scan keeps no snapshot.
    void checkInitialData();
    // Starts a scan and returns at once; ignored while one runs, since two runs would fill
    // the same list. scanEnded() follows when it has finished or failed.
    void scanFundingRates();

protected:
    void scanNow() override { scanFundingRates(); }

private:
    void setAbnormalFundingRates(std::vector<FundingRateData> value);

    std::vector<FundingRateData> m_abnormalFundingRates;
};
