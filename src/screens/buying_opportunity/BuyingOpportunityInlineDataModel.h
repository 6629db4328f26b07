#pragma once

#include "BuyingOpportunityItemInline.h"
#include "runtime/ScanModel.h"
#include "runtime/SnapshotTime.h"

#include <chrono>
#include <memory>
#include <vector>

class BinanceAPI;

// The buying-opportunity scan behind its screen: contracts with at least 20 million USDT of
// turnover whose 4-hour StochRSI is below 5 and MACD above 0, ascending by StochRSI. Lives on
// the main thread, where all published state is written; the scan runs on a worker and
// ends as soon as the screen lets the model go (also during a rate-limit pause). Own it
// through vantorel::makeModel.
class BuyingOpportunityInlineDataModel : public vantorel::ScanModel
{
    Q_OBJECT

public:
    using Options = vantorel::ModelOptions;

    explicit BuyingOpportunityInlineDataModel(Options options, QObject *parent = nullptr);
    ~BuyingOpportunityInlineDataModel() override;

    const std::vector<BuyingOpportunityItemInline> &opportunities() const { return m_opportunities; }

    // Nothing is restored: a screen coming on display starts without a completed scan.
    void checkInitialData();
    // Starts a scan and returns at once; ignored while one runs. scanEnded() follows when
    // it has completed or failed.
    void scanBuyingOpportunities();

protected:
    void scanNow() override { scanBuyingOpportunities(); }

private:
    void setOpportunities(std::vector<BuyingOpportunityItemInline> value);
    void addOpportunity(const BuyingOpportunityItemInline &record);

    std::vector<BuyingOpportunityItemInline> m_opportunities;
};
