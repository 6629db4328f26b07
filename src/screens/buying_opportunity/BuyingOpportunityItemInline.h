#pragma once

#include "runtime/RecordHash.h"
#include "runtime/SnapshotTime.h"

#include <QJsonObject>

#include <optional>
#include <string>
#include <string_view>

// One contract that passed the buying-opportunity test: the exchange's texts exactly as
// received, the two indicator values and the moment the scan built the record. A value.
struct BuyingOpportunityItemInline
{
    std::string symbol;
    std::string price;              // the ticker's lastPrice
    std::string priceChangePercent; // 24-hour change in percent
    std::string fundingRate;        // a fraction; kUnknownFundingRate when the funding request failed
    double stochRSI = 0;            // 4-hour StochRSI, 0..100
    double macd = 0;                // 4-hour MACD line
    std::string volume;             // 24-hour turnover in USDT
    vantorel::SnapshotTime lastUpdate{};

    // What the scan stores as `fundingRate` when the funding request failed. The exchange
    // sends every rate with its eight decimals ("0.00000000" for a rate of zero), never this.
    static constexpr std::string_view kUnknownFundingRate = "0";

    bool operator==(const BuyingOpportunityItemInline &) const = default;

    // Whether `fundingRate` came from the exchange rather than from a failed request.
    bool hasFundingRate() const { return fundingRate != kUnknownFundingRate; }

    // Display texts: numbers locale-free with a point; a text that is not a number is shown
    // unchanged, or with its text's own fallback.
    std::string formattedPrice() const;
    std::string formattedPriceChange() const;
    std::string formattedFundingRate() const;
    std::string formattedVolume() const;

    // The keyed form: one member per field, named as the field; `lastUpdate` as seconds since
    // 2001-01-01 UTC like the stored snapshots' dates. None when an indicator is not finite
    // (JSON has no form for it).
    std::optional<QJsonObject> encoded() const;
    // Every member required with its JSON type; others are ignored.
    static std::optional<BuyingOpportunityItemInline> decoded(const QJsonObject &object);
};

// Field by field, alike for equal records.
template <>
struct std::hash<BuyingOpportunityItemInline>
{
    std::size_t operator()(const BuyingOpportunityItemInline &record) const
    {
        return vantorel::hashFields(record.symbol, record.price, record.priceChangePercent, record.fundingRate,
                                    record.stochRSI, record.macd, record.volume,
                                    record.lastUpdate.time_since_epoch().count());
    }
};
