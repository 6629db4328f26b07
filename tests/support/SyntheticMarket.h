#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Contracts planted with known answers for the scans. Every name is letters only and ends
// in "USDT" unless it must not, so the analysis screens accept it too.
struct PlantedSymbols
{
    // Holdings scan: turnover >= 10,000,000 and latest position ratio < 1.
    static constexpr const char *kHoldingsTurnoverAt = "HOLDTURNATUSDT";       // 10000000.00, ratio 0.8000: in
    static constexpr const char *kHoldingsTurnoverBelow = "HOLDTURNBELOWUSDT"; // 9999999.99: out
    static constexpr const char *kHoldingsRatioBelow = "HOLDRATIOBELOWUSDT";   // ratio 0.9999: in
    static constexpr const char *kHoldingsRatioAt = "HOLDRATIOATUSDT";         // ratio 1.0000: out

    // Funding-rate scan: turnover >= 50,000,000 and funding percent < -0.1.
    static constexpr const char *kFundingTurnoverAt = "FUNDTURNATUSDT";       // 50000000.00, -0.00500000: in
    static constexpr const char *kFundingTurnoverBelow = "FUNDTURNBELOWUSDT"; // 49999999.99: out
    static constexpr const char *kFundingRateAt = "FUNDRATEATUSDT";           // -0.00100000: out
    static constexpr const char *kFundingRateBelow = "FUNDRATEBELOWUSDT";     // -0.00100010: in
    static constexpr const char *kFundingTieFirst = "FUNDTIEAUSDT";           // -0.00250000: in
    static constexpr const char *kFundingTieSecond = "FUNDTIEBUSDT";          // -0.00250000: in, after the first

    // Buying-opportunity scan: turnover >= 20,000,000, 4-hour StochRSI < 5 and MACD > 0.
    static constexpr const char *kBuyingMatch = "BUYMATCHUSDT";               // StochRSI 0, MACD clearly > 0: in
    static constexpr const char *kBuyingTurnoverAt = "BUYTURNATUSDT";         // 20000000.00: in
    static constexpr const char *kBuyingTurnoverBelow = "BUYTURNBELOWUSDT";   // 19999999.99: out
    static constexpr const char *kBuyingStochRsiNearMiss = "BUYSTOCHNEARUSDT"; // StochRSI in [5.5, 6), MACD > 0: out
    static constexpr const char *kBuyingMacdJustAbove = "BUYMACDJUSTUSDT";   // StochRSI 0, MACD a hair above 0: in
    static constexpr const char *kBuyingMacdNearMiss = "BUYMACDNEARUSDT";    // StochRSI 0, MACD a hair below 0: out
    static constexpr const char *kBuyingDowntrend = "BUYDOWNTRENDUSDT";      // StochRSI 0, MACD clearly < 0: out
    static constexpr const char *kNewListing = "NEWLISTINGUSDT";             // fewer than 30 four-hour candles: out

    // Market overview: high-volume list (first 200 trading perpetuals, >= 1e9, funding != 0).
    static constexpr const char *kVolumeAt = "VOLATUSDT";                 // 1000000000.00: in
    static constexpr const char *kVolumeBelow = "VOLBELOWUSDT";           // 999999999.99: out
    static constexpr const char *kVolumeZeroFunding = "VOLZEROFUNDUSDT";  // 2e9, funding 0: out
    static constexpr const char *kVolumeNegativeFunding = "VOLNEGFUNDUSDT"; // 1.5e9, funding < 0: in
    static constexpr const char *kVolumeLate = "VOLLATEUSDT";             // 3e9 but after the 200th: out (>= 201 perpetuals)

    // Market overview: top daily gainers (change since the daily open).
    static constexpr const char *kGainerFirst = "GAINONEUSDT";         // +50 %
    static constexpr const char *kGainerTieFirst = "GAINTIEAUSDT";     // +40 %, the same prices as the next
    static constexpr const char *kGainerTieSecond = "GAINTIEBUSDT";    // +40 %
    static constexpr const char *kGainerFourth = "GAINFOURUSDT";       // +30 %
    static constexpr const char *kGainerSettling = "SETTLEDGAINUSDT";  // +25 %, perpetual but SETTLING (not listed)
    static constexpr const char *kGainerSixth = "GAINSIXUSDT";         // +20 %
    static constexpr const char *kGainerSeventh = "GAINSEVENUSDT";     // +18 %: just out of the six
    static constexpr const char *kGainerZeroFunding = "GAINZEROFUNDUSDT"; // +60 % but funding 0: out
    static constexpr const char *kGainerFalling24h = "GAINNEGDAYUSDT";    // +70 % since the open, 24-hour change < 0: out
    static constexpr const char *kGainerDownSinceOpen = "GAINDAYDOWNUSDT"; // 24-hour change > 0, below the open: out
    static constexpr const char *kZeroOpen = "ZEROOPENUSDT";             // daily candle opens at "0": left out

    // Contracts every scan must filter out, or that only some scans keep.
    static constexpr const char *kSettling = "SETTLEDUSDT";        // SETTLING perpetual that would pass every scan
    static constexpr const char *kUsdcPerpetual = "BTCUSDC";       // USDC-quoted, would pass holdings and buying
    static constexpr const char *kUsdcFunding = "ETHUSDC";         // USDC-quoted, in the funding-rate result
    static constexpr const char *kUsdcInSymbol = "USDCUSDT";       // USDT-quoted but holds "USDC"; 24-hour change "0.000"

    // Factor analysis: history series with missing samples and a six-hour hole.
    static constexpr const char *kHistoryGaps = "GAPSUSDT";
};

// One contract of the synthetic exchange: its listing and the parameters its data grow from.
struct SyntheticContract
{
    std::string symbol;
    std::string pair;
    std::string contractType; // "PERPETUAL", "CURRENT_QUARTER", "NEXT_QUARTER"
    std::string status;       // "TRADING", "SETTLING", "PENDING_TRADING", "CLOSE"
    std::string baseAsset;
    std::string quoteAsset;
    int64_t onboardDate = 0;
    int64_t deliveryDate = 0;
    int pricePrecision = 2;    // decimals of every price text
    int quantityPrecision = 3; // decimals of base-asset quantities

    bool isTradingPerpetual() const { return status == "TRADING" && contractType == "PERPETUAL"; }
    // Contracts that are not yet or no longer traded serve no market data.
    bool hasMarketData() const { return status != "PENDING_TRADING" && status != "CLOSE"; }
    bool isDelivery() const { return contractType != "PERPETUAL"; }
};

// Records as the exchange sends them: decimal quantities as their exact texts.
struct SyntheticTicker
{
    std::string symbol;
    std::string priceChange;
    std::string priceChangePercent;
    std::string weightedAvgPrice;
    std::string lastPrice;
    std::string lastQty;
    std::string openPrice;
    std::string highPrice;
    std::string lowPrice;
    std::string volume;
    std::string quoteVolume;
    int64_t openTime = 0;
    int64_t closeTime = 0;
    int64_t firstId = 0;
    int64_t lastId = 0;
    int64_t count = 0;
};

struct SyntheticPremiumIndex
{
    std::string symbol;
    std::string markPrice;
    std::string indexPrice;
    std::string estimatedSettlePrice;
    std::string lastFundingRate; // empty for delivery contracts, as the exchange sends it
    std::string interestRate;
    int64_t nextFundingTime = 0;
    int64_t time = 0;
};

struct SyntheticKline
{
    int64_t openTime = 0;
    std::string openPrice;
    std::string highPrice;
    std::string lowPrice;
    std::string closePrice;
    std::string volume;
    int64_t closeTime = 0;
    std::string quoteAssetVolume;
    int64_t numberOfTrades = 0;
    std::string takerBuyBaseAssetVolume;
    std::string takerBuyQuoteAssetVolume;
};

struct SyntheticFundingEvent
{
    std::string symbol;
    std::string fundingRate;
    int64_t fundingTime = 0;
    std::string markPrice;
};

struct SyntheticOpenInterest
{
    std::string openInterest;
    std::string symbol;
    int64_t time = 0;
};

struct SyntheticOpenInterestSample
{
    std::string symbol;
    std::string sumOpenInterest;
    std::string sumOpenInterestValue;
    std::string cmcCirculatingSupply;
    int64_t timestamp = 0;
};

struct SyntheticRatioSample
{
    std::string symbol;
    std::string longShortRatio;
    std::string longAccount;
    std::string shortAccount;
    int64_t timestamp = 0;
};

// A deterministic futures market built from a seed and a frozen clock. Prices follow
// seeded random walks pinned to planted anchor prices; every interval's candles are
// aggregated from one 15-minute series, and the 24-hour ticker is made from the same
// candles, so all replies agree with each other. Immutable after construction, so any
// thread may read it at any time.
class SyntheticMarket
{
public:
    struct Options
    {
        uint64_t seed = 42;
        int contracts = 300;
        int64_t nowMs = 0;
    };

    static constexpr int64_t kMinute = 60'000;
    static constexpr int64_t kHour = 60 * kMinute;
    static constexpr int64_t kDay = 24 * kHour;
    static constexpr int64_t kHistoryRetention = 30 * kDay; // the /futures/data series keep 30 days
    static constexpr int kFundingHistoryMaxLimit = 1000;
    static constexpr int kKlineMaxLimit = 1500;
    static constexpr int kDataMaxLimit = 500;

    explicit SyntheticMarket(Options options);
    ~SyntheticMarket();
    SyntheticMarket(const SyntheticMarket &) = delete;
    SyntheticMarket &operator=(const SyntheticMarket &) = delete;

    uint64_t seed() const;
    int64_t nowMs() const;

    // Every listed contract in the exchange's order.
    const std::vector<SyntheticContract> &contracts() const;
    const SyntheticContract *find(std::string_view symbol) const;
    // The contracts whose status is "TRADING" and type "PERPETUAL", in exchange order.
    std::vector<const SyntheticContract *> tradingPerpetuals() const;

    // Interval or period text ("15m", "4h", "1d" ...) in milliseconds; 0 when unknown.
    static int64_t klineIntervalMs(std::string_view interval);
    static int64_t dataPeriodMs(std::string_view period);

    // Market data of one contract; the contract must have market data.
    SyntheticTicker ticker(const SyntheticContract &contract) const;
    SyntheticPremiumIndex premiumIndex(const SyntheticContract &contract) const;
    // The last `limit` candles, oldest first, the last one still open; none before listing.
    std::vector<SyntheticKline> klines(const SyntheticContract &contract, int64_t intervalMs, int limit) const;
    // The last `limit` funding events at or before now, oldest first.
    std::vector<SyntheticFundingEvent> fundingHistory(const SyntheticContract &contract, int limit) const;
    SyntheticOpenInterest openInterest(const SyntheticContract &contract) const;
    // Samples of the last `limit` periods within the 30-day retention, oldest first.
    std::vector<SyntheticOpenInterestSample> openInterestHistory(const SyntheticContract &contract,
                                                                 int64_t periodMs, int limit) const;
    std::vector<SyntheticRatioSample> positionRatioHistory(const SyntheticContract &contract, int64_t periodMs,
                                                           int limit) const;
    std::vector<SyntheticRatioSample> accountRatioHistory(const SyntheticContract &contract, int64_t periodMs,
                                                          int limit) const;

    // Fixed default clock: 2024-06-12 13:37:42.250 UTC, inside a day, a 4-hour candle and a
    // funding period, so every "current" candle is visibly open.
    static constexpr int64_t kDefaultNowMs = 1'718'199'462'250;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
