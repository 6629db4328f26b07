#pragma once

#include "runtime/SnapshotTime.h"

#include <string>

// One contract that passed the buying-opportunity test: the exchange's texts exactly as
// received, the two indicator values and the moment the scan built the record. A value.
struct BuyingOpportunityItemInline
{
    std::string symbol;
    std::string price;              // the ticker's lastPrice
    std::string priceChangePercent; // 24-hour change in percent
    std::string fundingRate;        // a fraction; "0" when the funding request failed
    double stochRSI = 0;            // 4-hour StochRSI, 0..100
    double macd = 0;                // 4-hour MACD line
    std::string volume;             // 24-hour turnover in USDT
    vantorel::SnapshotTime lastUpdate{};

    bool operator==(const BuyingOpportunityItemInline &) const = default;

    // Display texts: numbers locale-free with a point; a text that is not a number is shown
    // unchanged, or with its text's own fallback.
    std::string formattedPrice() const;
    std::string formattedPriceChange() const;
    std::string formattedFundingRate() const;
    std::string formattedVolume() const;
};
