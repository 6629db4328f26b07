/*
 * Runs the funding-rate scan through ScanModel. The constructor starts automatic refresh.
 * scanFundingRates hands a job to the base class, and each record the scan finds is merged into
 * the published list, which emits changed() on every write.
 */
#include "FundingRateDataModel.h"

#include "FundingRateScan.h"


FundingRateDataModel::FundingRateDataModel(Options options, QObject *parent)
    : ScanModel({options, options.refreshInterval, QStringLiteral("错误: "), vantorel::ModelTask::Ending::withApplication},
                parent)
{
    startAutoRefresh();
}

FundingRateDataModel::~FundingRateDataModel() = default;

void FundingRateDataModel::checkInitialData()
{
}

void FundingRateDataModel::scanFundingRates()
{
    ScanJob<FundingRateData> job;
    job.scan = [](vantorel::ScanRun &run, const FundingRateScan::Steps &steps) { return FundingRateScan::run(run, steps); };
    job.found = [this](const FundingRateData &record) {
        const auto mostNegativeFirst = [](const FundingRateData &a, const FundingRateData &b) {
            return a.fundingRatePercent < b.fundingRatePercent;
        };
        // The comparator orders by ascending percent, so -0.5 sorts before -0.2 and the most
        // negative rate stays first.
        setAbnormalFundingRates(withMatch(m_abnormalFundingRates, record, mostNegativeFirst));
    };
    startScan(std::move(job), [this] { setAbnormalFundingRates({}); });
}

void FundingRateDataModel::setAbnormalFundingRates(std::vector<FundingRateData> value)
{
    m_abnormalFundingRates = std::move(value);
    emit changed();
}
