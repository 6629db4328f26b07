#pragma once

#include <cstdint>
#include <string>

// One contract with strongly negative funding, as the funding-rate scan found it.
struct FundingRateData
{
    std::string symbol;
    std::string fundingRate;       // the exchange's lastFundingRate text, a fraction
    double fundingRatePercent = 0; // that rate times 100
    int64_t nextFundingTime = 0;   // whole seconds since the Unix epoch

    bool operator==(const FundingRateData &) const = default;
};
