#include "FundingRateDataModel.h"

#include "FundingRateScan.h"

#include <algorithm>

FundingRateDataModel::FundingRateDataModel(Options options, QObject *parent)
    : ScanModel({std::move(options.client), options.refreshInterval, options.rateLimitPause, options.clock,
                 QStringLiteral("错误: "), vantorel::ModelTask::Ending::withApplication},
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
        std::vector<FundingRateData> list = m_abnormalFundingRates;
        list.push_back(record);
        setAbnormalFundingRates(list);
        std::stable_sort(list.begin(), list.end(), [](const FundingRateData &a, const FundingRateData &b) {
            return a.fundingRatePercent < b.fundingRatePercent;
        });
        setAbnormalFundingRates(std::move(list));
    };
    startScan(std::move(job), [this] { setAbnormalFundingRates({}); });
}

void FundingRateDataModel::setAbnormalFundingRates(std::vector<FundingRateData> value)
{
    m_abnormalFundingRates = std::move(value);
    emit changed();
}
