/*
 * Runs the buying-opportunity scan through ScanModel and keeps its matches. Each record the scan
 * finds is merged into the list ordered by StochRSI, and every new list is published with
 * changed().
 */
#include "BuyingOpportunityInlineDataModel.h"

#include "BuyingOpportunityScan.h"


BuyingOpportunityInlineDataModel::BuyingOpportunityInlineDataModel(Options options, QObject *parent)
    : ScanModel({std::move(options), std::chrono::milliseconds::zero(), QStringLiteral("扫描失败: "),
                 vantorel::ModelTask::Ending::withOwner},
                parent)
{
}

BuyingOpportunityInlineDataModel::~BuyingOpportunityInlineDataModel() = default;

void BuyingOpportunityInlineDataModel::checkInitialData()
{
    setHasInitialData(false);
}

void BuyingOpportunityInlineDataModel::scanBuyingOpportunities()
{
    ScanJob<BuyingOpportunityItemInline> job;
    // The clock is copied into the job, so the scan reads time from that copy rather than through
    // the model.
    job.scan = [clock = clock()](vantorel::ScanRun &run, const BuyingOpportunityScan::Steps &steps) {
        return BuyingOpportunityScan::run(run, clock, steps);
    };
    job.found = [this](const BuyingOpportunityItemInline &record) { addOpportunity(record); };
    // The second callback empties the list through setOpportunities, which also emits changed().
    startScan(std::move(job), [this] { setOpportunities({}); });
}

void BuyingOpportunityInlineDataModel::addOpportunity(const BuyingOpportunityItemInline &record)
{
    // Records with equal StochRSI (0 is common) keep the order they were found in.
    setOpportunities(withMatch(m_opportunities, record,
                               [](const BuyingOpportunityItemInline &a, const BuyingOpportunityItemInline &b) {
                                   return a.stochRSI < b.stochRSI;
                               }));
}

void BuyingOpportunityInlineDataModel::setOpportunities(std::vector<BuyingOpportunityItemInline> value)
{
    m_opportunities = std::move(value);
    // Emitted on every assignment, even when the new list equals the old one.
    emit changed();
}
