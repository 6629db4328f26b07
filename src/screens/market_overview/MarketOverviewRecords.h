#pragma once

#include "runtime/SnapshotTime.h"

#include <QJsonObject>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One of the top daily gainers. `id` is new for every value made (decoding included) and
// is never stored; it tells the rows of the gainers card apart.
struct DailyGainerContract
{
    DailyGainerContract(std::string symbol, double dailyChangePercent, double price, double openPrice, double volume,
                        double fundingRate)
        : id(nextId())
        , symbol(std::move(symbol))
        , dailyChangePercent(dailyChangePercent)
        , price(price)
        , openPrice(openPrice)
        , volume(volume)
        , fundingRate(fundingRate)
    {
    }

    uint64_t id;
    std::string symbol;
    double dailyChangePercent; // since the open of the current daily candle, in percent
    double price;              // last price
    double openPrice;          // open of the current UTC day's candle
    double volume;             // 24-hour turnover in USDT
    double fundingRate;        // a fraction: 0.0001 is 0.01 %

    // Equal values: every field but the identity.
    bool operator==(const DailyGainerContract &other) const
    {
        return symbol == other.symbol && dailyChangePercent == other.dailyChangePercent && price == other.price &&
               openPrice == other.openPrice && volume == other.volume && fundingRate == other.fundingRate;
    }

private:
    static uint64_t nextId()
    {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }
};

// A contract among the first 200 of the list with at least 1e9 USDT of turnover.
struct HighVolumeContract
{
    std::string symbol;
    double volume = 0;             // 24-hour turnover in USDT
    double priceChangePercent = 0; // 24-hour change in percent (0 when the ticker's text does not parse)
    double dailyChangePercent = 0; // since the open of the current daily candle, in percent
    double fundingRate = 0;        // a fraction

    bool operator==(const HighVolumeContract &) const = default;
};

// The snapshot of one complete refresh; `totalContractsCount` is stored as computed.
struct MarketOverviewCache
{
    std::vector<DailyGainerContract> topDailyGainers;
    std::vector<HighVolumeContract> highVolumeContracts;
    int64_t risingContractsCount = 0;
    int64_t fallingContractsCount = 0;
    int64_t totalContractsCount = 0;
    vantorel::SnapshotTime lastUpdated;

    // More than 600 seconds old at `now`.
    bool isExpired(vantorel::SnapshotTime now = vantorel::systemNow()) const
    {
        return vantorel::isOlderThan(lastUpdated, now, std::chrono::seconds(600));
    }
};

// A symbol and its price as texts; kept for the stored format's sake, used nowhere.
struct SymbolPrice
{
    std::string symbol;
    std::string price;

    bool operator==(const SymbolPrice &) const = default;

    // The keyed form {"symbol": …, "price": …}, coded with the snapshots (see
    // MarketOverviewCacheManager.cpp). Both members are required texts; others are ignored.
    QJsonObject encoded() const;
    static std::optional<SymbolPrice> decoded(const QJsonObject &object);
};
