#pragma once

#include "runtime/RecordHash.h"
#include "runtime/SnapshotTime.h"

#include <string>
#include <vector>

// One holdings row: the exchange's texts unchanged, or the placeholders "0" (funding
// request failed) and "N/A" (account-ratio request failed).
struct SymbolData
{
    std::string symbol;
    std::string longShortRatio; // top traders' position long/short ratio, below 1
    std::string longAccount;
    std::string shortAccount;
    std::string priceChangePercent;
    std::string fundingRate;
    std::string accountLongShortRatio;
    std::string accountLongAccount;
    std::string accountShortAccount;

    bool operator==(const SymbolData &) const = default;
};

// Over the nine texts in field order, alike for equal rows.
template <>
struct std::hash<SymbolData>
{
    std::size_t operator()(const SymbolData &row) const
    {
        return vantorel::hashFields(row.symbol, row.longShortRatio, row.longAccount, row.shortAccount,
                                    row.priceChangePercent, row.fundingRate, row.accountLongShortRatio,
                                    row.accountLongAccount, row.accountShortAccount);
    }
};

// Order of the holdings list by the position long/short ratio; `none` keeps scan order.
enum class SortOrder
{
    ascending,
    descending,
    none,
};

// The rows of one finished scan, in scan order, and when they were taken.
struct HoldingsCache
{
    std::vector<SymbolData> filteredSymbols;
    vantorel::SnapshotTime lastUpdated;

    // More than 600 seconds old at `now`.
    bool isExpired(vantorel::SnapshotTime now = vantorel::systemNow()) const
    {
        return vantorel::isOlderThan(lastUpdated, now, std::chrono::seconds(600));
    }
};
