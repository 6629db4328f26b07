#pragma once

#include "screens/funding_rate/FundingRateDataModel.h"
#include "support/TestExchange.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// What the funding-rate tests share: a model of the test exchange that never rescans by
// itself and the symbols of its records.
namespace FundingRateFixture {

inline const std::string kPremiumIndex = "/fapi/v1/premiumIndex";

inline std::shared_ptr<FundingRateDataModel> makeModel()
{
    FundingRateDataModel::Options options;
    options.client = testClient();
    options.refreshInterval = std::chrono::hours(1);
    return vantorel::makeModel<FundingRateDataModel>(std::move(options));
}

inline std::vector<std::string> symbolsOf(const std::vector<FundingRateData> &records)
{
    std::vector<std::string> symbols;
    for (const FundingRateData &record : records)
        symbols.push_back(record.symbol);
    return symbols;
}

} // namespace FundingRateFixture
