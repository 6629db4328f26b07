#pragma once

#include "FundingRateData.h"
#include "runtime/ScanModel.h"
#include "runtime/SnapshotTime.h"

#include <chrono>
#include <memory>
#include <vector>

class BinanceAPI;

// Intervals and pauses of a FundingRateDataModel; the defaults are the application's.
struct FundingRateDataModelOptions
{
    // The exchange the model asks; required.
    std::shared_ptr<BinanceAPI> client;
    std::chrono::milliseconds refreshInterval = std::chrono::seconds(600);
    // The pause after a 429 or 418 reply that carries no Retry-After.
    std::chrono::milliseconds rateLimitPause = std::chrono::seconds(60);
    vantorel::WallClock clock = vantorel::systemNow;
};

// The funding-rate scan: keeps contracts with at least 50 million USDT of turnover and a
// funding rate below -0.1 %, most negative first, and rescans every 600 seconds. Lives on
// the main thread (all published state is written there); the scan runs on a worker.
// Own it through vantorel::makeModel.
class FundingRateDataModel : public vantorel::ScanModel
{
    Q_OBJECT

public:
    using Options = FundingRateDataModelOptions;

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
