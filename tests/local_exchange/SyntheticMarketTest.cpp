/*
 * Checks the synthetic market behind the local exchange and the expectations computed from it.
 * Replies depend only on seed, contract count and clock, and every seed plants its edge-case
 * contracts. Longer klines and the 24-hour ticker are built from fifteen-minute candles, histories
 * honour period, limit and thirty-day retention, and planted values sit exactly on the scan
 * thresholds. Most tests share one market with seed 42 and 300 contracts. The indicator and
 * expectation tests check the formulas and scan results that the client's scans are compared
 * against.
 */
#include "support/LocalExchangeReplies.h"
#include "support/SyntheticMarket.h"
#include "support/SyntheticMarketExpectations.h"
#include "support/SyntheticMarketIndicators.h"

#include "core/Decimal.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using P = PlantedSymbols;
// One fifteen-minute step in milliseconds, the base candle length that longer candles are built
// from.
constexpr int64_t kFifteenMinutes = 15 * SyntheticMarket::kMinute;

const SyntheticMarket &defaultMarket()
{
    // Built on first use and then shared read-only by every test that calls it.
    static const SyntheticMarket market(SyntheticMarket::Options{42, 300, SyntheticMarket::kDefaultNowMs});
    return market;
}

// Parses decimal text from a reply. Text that does not parse records a test failure and yields
// NaN, so later comparisons fail too.
double number(const std::string &text)
{
    const auto value = vantorel::parseDecimal(text);
    EXPECT_TRUE(value.has_value()) << "not a decimal: " << text;
    return value.value_or(NAN);
}

// Throws on an unknown symbol, so a missing planted contract stops the test instead of
// dereferencing null.
const SyntheticContract &contract(const std::string &symbol)
{
    const SyntheticContract *c = defaultMarket().find(symbol);
    if (!c)
        throw std::runtime_error("no contract " + symbol);
    return *c;
}

// The closes of the last 100 four-hour candles, the series the buying indicators are computed on.
std::vector<double> fourHourCloses(const std::string &symbol)
{
    std::vector<double> closes;
    for (const auto &k : defaultMarket().klines(contract(symbol), 4 * SyntheticMarket::kHour, 100))
        closes.push_back(number(k.closePrice));
    return closes;
}

// Percent change from the open of today's daily candle, the later of the two, to the ticker's last
// price. For example, an open of 2 and a last price of 3 give (3 - 2) / 2 × 100 = 50. A zero open
// divides by zero and gives infinity.
double dailyChange(const std::string &symbol)
{
    const auto daily = defaultMarket().klines(contract(symbol), SyntheticMarket::kDay, 2);
    const double open = number(daily.back().openPrice);
    const double last = number(defaultMarket().ticker(contract(symbol)).lastPrice);
    return (last - open) / open * 100;
}

bool contains(const std::vector<std::string> &list, const std::string &symbol)
{
    return std::find(list.begin(), list.end(), symbol) != list.end();
}

template <typename Row>
std::vector<std::string> symbolsOf(const std::vector<Row> &rows)
{
    std::vector<std::string> symbols;
    for (const Row &row : rows)
        symbols.push_back(row.symbol);
    return symbols;
}

} // namespace

TEST(SyntheticMarket, sameSeedAndClockGiveByteIdenticalReplies)
{
    // Two markets built from the same options must give byte-identical bodies on every path. A
    // different seed must change at least the all-symbol ticker.
    const SyntheticMarket a(SyntheticMarket::Options{7, 150, SyntheticMarket::kDefaultNowMs});
    const SyntheticMarket b(SyntheticMarket::Options{7, 150, SyntheticMarket::kDefaultNowMs});
    const SyntheticMarket otherSeed(SyntheticMarket::Options{8, 150, SyntheticMarket::kDefaultNowMs});
    const LocalExchangeReplies ra(a), rb(b), rc(otherSeed);
    const std::vector<std::pair<std::string, LocalExchangeReplies::Query>> asks = {
        {"/fapi/v1/exchangeInfo", {}},
        {"/fapi/v1/ticker/24hr", {}},
        {"/fapi/v1/premiumIndex", {}},
        {"/fapi/v1/klines", {{"symbol", "ETHUSDT"}, {"interval", "15m"}, {"limit", "1500"}}},
        {"/fapi/v1/klines", {{"symbol", "BTCUSDT"}, {"interval", "1d"}, {"limit", "1500"}}},
        {"/fapi/v1/fundingRate", {{"symbol", "BNBUSDT"}, {"limit", "1000"}}},
        {"/futures/data/openInterestHist", {{"symbol", "BTCUSDT"}, {"period", "5m"}, {"limit", "500"}}},
        {"/futures/data/topLongShortPositionRatio", {{"symbol", "BTCUSDT"}, {"period", "1h"}, {"limit", "500"}}},
        {"/futures/data/topLongShortAccountRatio", {{"symbol", "ETHUSDT"}, {"period", "4h"}, {"limit", "200"}}},
    };
    for (const auto &[path, query] : asks) {
        const ExchangeReply first = ra.answer(path, query);
        EXPECT_EQ(first.status, 200) << path;
        EXPECT_EQ(first.body, rb.answer(path, query).body) << path;
    }
    EXPECT_NE(ra.answer("/fapi/v1/ticker/24hr", {}).body, rc.answer("/fapi/v1/ticker/24hr", {}).body);
}

TEST(SyntheticMarket, everySeedPlantsAllItsCases)
{
    for (uint64_t seed = 0; seed < 16; ++seed) {
        // Sixteen seeds, each with its clock shifted by seed × 3,600,123 ms; the planted cases
        // must hold for every one.
        const SyntheticMarket market(SyntheticMarket::Options{seed, 80, SyntheticMarket::kDefaultNowMs + static_cast<int64_t>(seed) * 3'600'123});
        const auto expectations = SyntheticMarketExpectations(market);
        std::vector<std::string> buying;
        for (const auto &row : expectations.buyingOpportunities())
            buying.push_back(row.symbol);
        EXPECT_TRUE(contains(buying, P::kBuyingMacdJustAbove)) << seed;
        EXPECT_FALSE(contains(buying, P::kBuyingStochRsiNearMiss)) << seed;
        EXPECT_FALSE(contains(buying, P::kBuyingMacdNearMiss)) << seed;
        EXPECT_EQ(expectations.marketOverview().topGainerSymbols.front(), P::kGainerFirst) << seed;
    }
}

TEST(SyntheticMarket, listsTheAskedNumberOfContractsWithEverythingTheScansMustFilter)
{
    for (const int size : {300, 120}) {
        const SyntheticMarket market(SyntheticMarket::Options{42, size, SyntheticMarket::kDefaultNowMs});
        const auto &contracts = market.contracts();
        EXPECT_EQ(static_cast<int>(contracts.size()), size);
        std::set<std::string> symbols;
        std::set<std::string> types;
        std::set<std::string> statuses;
        int usdcQuoted = 0;
        for (const auto &c : contracts) {
            symbols.insert(c.symbol);
            types.insert(c.contractType);
            statuses.insert(c.status);
            // The bool converts to 0 or 1, so this counts the USDC-quoted contracts.
            usdcQuoted += c.quoteAsset == "USDC";
        }
        EXPECT_EQ(symbols.size(), contracts.size()) << "symbols are unique";
        // Every contract type and status must appear, so the scans meet every case they have to
        // filter out.
        EXPECT_EQ(types, (std::set<std::string>{"PERPETUAL", "CURRENT_QUARTER", "NEXT_QUARTER"}));
        EXPECT_EQ(statuses, (std::set<std::string>{"TRADING", "SETTLING", "PENDING_TRADING", "CLOSE"}));
        EXPECT_GE(usdcQuoted, 4);
        for (const char *name : {"BTCUSDT", "ETHUSDT", "BNBUSDT", P::kHoldingsRatioAt, P::kBuyingMacdNearMiss, P::kVolumeLate,
                                 P::kGainerSettling, P::kHistoryGaps, P::kUsdcInSymbol})
            EXPECT_TRUE(symbols.count(name)) << name;
        EXPECT_EQ(contracts.front().symbol, "BTCUSDT");
    }
    const auto perpetuals = defaultMarket().tradingPerpetuals();
    EXPECT_TRUE(defaultMarket().find("1000PEPEUSDT")) << "a symbol with digits";
    // In the default market the last trading perpetual is the late volume contract, and more than
    // 200 of the 300 contracts are trading perpetuals.
    EXPECT_EQ(perpetuals.back()->symbol, P::kVolumeLate);
    EXPECT_GT(perpetuals.size(), 200u);
}

TEST(SyntheticMarket, klinesOfEveryIntervalAreOldestFirstAndEndWithTheOpenCandle)
{
    const SyntheticMarket &market = defaultMarket();
    const int64_t now = market.nowMs();
    for (const char *symbol : {"BTCUSDT", "ETHUSDT", P::kBuyingMatch, "1000PEPEUSDT"}) {
        const SyntheticTicker ticker = market.ticker(contract(symbol));
        for (const auto &[interval, limit] : std::vector<std::pair<std::string, int>>{
                 {"15m", 1500}, {"1h", 500}, {"4h", 100}, {"1d", 2}, {"1d", 1500}, {"1h", 1}}) {
            const int64_t step = SyntheticMarket::klineIntervalMs(interval);
            const auto candles = market.klines(contract(symbol), step, limit);
            SCOPED_TRACE(std::string(symbol) + " " + interval + " " + std::to_string(limit));
            ASSERT_FALSE(candles.empty());
            // A contract listed after the window starts has fewer candles. The exact count is
            // required only when it was onboarded before now - limit × step.
            if (contract(symbol).onboardDate < now - static_cast<int64_t>(limit) * step) {
                EXPECT_EQ(static_cast<int>(candles.size()), limit);
            }
            EXPECT_LE(static_cast<int>(candles.size()), limit);
            // The last candle opens at now rounded down to the step. With a 4-hour step of
            // 14,400,000 ms, that is the largest multiple of 14,400,000 not above now.
            EXPECT_EQ(candles.back().openTime, now / step * step);
            EXPECT_GT(candles.back().closeTime, now) << "the last candle is still open";
            EXPECT_EQ(candles.back().closePrice, ticker.lastPrice);
            for (size_t i = 0; i < candles.size(); ++i) {
                // Each candle closes 1 ms before the next one opens, and opens exactly one step
                // after the previous one.
                EXPECT_EQ(candles[i].closeTime, candles[i].openTime + step - 1);
                if (i > 0) {
                    EXPECT_EQ(candles[i].openTime, candles[i - 1].openTime + step);
                }
                EXPECT_GE(number(candles[i].highPrice), std::max(number(candles[i].openPrice), number(candles[i].closePrice)));
                EXPECT_LE(number(candles[i].lowPrice), std::min(number(candles[i].openPrice), number(candles[i].closePrice)));
            }
        }
    }
}

TEST(SyntheticMarket, longerCandlesAndTheTickerAreMadeOfTheFifteenMinuteCandles)
{
    const SyntheticMarket &market = defaultMarket();
    for (const char *symbol : {"BTCUSDT", P::kGainerFirst, P::kBuyingStochRsiNearMiss}) {
        SCOPED_TRACE(symbol);
        // 1500 fifteen-minute candles cover 375 hours, which is enough for five daily candles.
        const auto base = market.klines(contract(symbol), kFifteenMinutes, 1500);
        for (const int64_t step : {SyntheticMarket::kHour, 4 * SyntheticMarket::kHour, SyntheticMarket::kDay}) {
            for (const auto &candle : market.klines(contract(symbol), step, 5)) {
                double high = 0, low = INFINITY, quote = 0;
                std::vector<const SyntheticKline *> parts;
                for (const auto &k : base) {
                    // A longer candle is made of the fifteen-minute candles that open inside it.
                    // Its open is the first part's open, its close the last part's close, its high
                    // and low the extremes, and its quote volume the sum.
                    if (k.openTime >= candle.openTime && k.openTime < candle.openTime + step) {
                        parts.push_back(&k);
                        high = std::max(high, number(k.highPrice));
                        low = std::min(low, number(k.lowPrice));
                        quote += number(k.quoteAssetVolume);
                    }
                }
                ASSERT_FALSE(parts.empty());
                EXPECT_EQ(candle.openPrice, parts.front()->openPrice);
                EXPECT_EQ(candle.closePrice, parts.back()->closePrice);
                EXPECT_EQ(number(candle.highPrice), high);
                EXPECT_EQ(number(candle.lowPrice), low);
                // Volume is summed from decimal text, so it is compared within a relative 1e-6,
                // while prices must match exactly.
                EXPECT_NEAR(number(candle.quoteAssetVolume), quote, 1e-6 * quote);
            }
        }
        // The 24-hour ticker: the last 96 fifteen-minute candles.
        const SyntheticTicker ticker = market.ticker(contract(symbol));
        double quote = 0, high = 0, low = INFINITY;
        // 96 fifteen-minute candles make 24 hours, counted back from the still-open one.
        for (size_t i = base.size() - 96; i < base.size(); ++i) {
            quote += number(base[i].quoteAssetVolume);
            high = std::max(high, number(base[i].highPrice));
            low = std::min(low, number(base[i].lowPrice));
        }
        EXPECT_NEAR(number(ticker.quoteVolume), quote, 1e-9 * quote);
        EXPECT_EQ(number(ticker.highPrice), high);
        EXPECT_EQ(number(ticker.lowPrice), low);
        EXPECT_EQ(ticker.openPrice, base[base.size() - 96].openPrice);
        const double open = number(ticker.openPrice);
        // The percent is text with three decimals, so it is formatted the same way here before
        // comparing.
        EXPECT_EQ(ticker.priceChangePercent, fmt::format("{:.3f}", (number(ticker.lastPrice) - open) / open * 100));
    }
}

TEST(SyntheticMarket, historiesHonourPeriodAndLimitAndKeepThirtyDays)
{
    const SyntheticMarket &market = defaultMarket();
    const int64_t now = market.nowMs();
    const SyntheticContract &btc = contract("BTCUSDT");
    // Histories keep thirty days. Four-hour steps give at most 30 × 6 = 180 samples and daily
    // steps give 30, whatever the limit. 500 five-minute samples span about 41.7 hours and fit.
    for (const auto &[period, limit, expected] : std::vector<std::tuple<std::string, int, size_t>>{
             {"5m", 1, 1}, {"5m", 500, 500}, {"15m", 200, 200}, {"1h", 24, 24}, {"4h", 500, 180}, {"1d", 500, 30}}) {
        SCOPED_TRACE(period + " " + std::to_string(limit));
        const int64_t step = SyntheticMarket::dataPeriodMs(period);
        const auto position = market.positionRatioHistory(btc, step, limit);
        const auto account = market.accountRatioHistory(btc, step, limit);
        const auto interest = market.openInterestHistory(btc, step, limit);
        ASSERT_EQ(position.size(), expected);
        ASSERT_EQ(account.size(), expected);
        ASSERT_EQ(interest.size(), expected);
        EXPECT_EQ(position.back().timestamp, now / step * step);
        EXPECT_GE(position.front().timestamp, now - SyntheticMarket::kHistoryRetention);
        for (size_t i = 1; i < expected; ++i) {
            EXPECT_EQ(position[i].timestamp - position[i - 1].timestamp, step);
            EXPECT_EQ(interest[i].timestamp, position[i].timestamp);
        }
        for (const auto &s : position)
            EXPECT_NEAR(number(s.longAccount) + number(s.shortAccount), 1.0, 1e-9);
    }
    // Funding history is not cut at thirty days: 1000 events at one per eight hours reach back
    // about 333 days.
    const auto funding = market.fundingHistory(btc, 1000);
    ASSERT_EQ(funding.size(), 1000u);
    const int64_t eightHours = 8 * SyntheticMarket::kHour;
    // Funding times are compared by their eight-hour slot, so they need not fall exactly on a
    // boundary. The newest event is in now's slot, and the next funding is at the following
    // boundary.
    EXPECT_EQ(funding.back().fundingTime / eightHours * eightHours, now / eightHours * eightHours);
    EXPECT_EQ(market.premiumIndex(btc).nextFundingTime, now / eightHours * eightHours + eightHours);
    for (size_t i = 1; i < funding.size(); ++i)
        EXPECT_EQ(funding[i].fundingTime / eightHours - funding[i - 1].fundingTime / eightHours, 1);
}

TEST(SyntheticMarket, seriesWithGapsMissSamplesAndHaveASixHourHole)
{
    const SyntheticMarket &market = defaultMarket();
    const int64_t now = market.nowMs();
    // 200 fifteen-minute samples span 50 hours. The gap contract lacks the six hours from now - 30
    // h to now - 24 h, which is 24 samples, and more scattered samples besides, so its size lands
    // between 100 and 170.
    const auto gaps = market.openInterestHistory(contract(P::kHistoryGaps), 15 * SyntheticMarket::kMinute, 200);
    const auto full = market.openInterestHistory(contract("BTCUSDT"), 15 * SyntheticMarket::kMinute, 200);
    EXPECT_EQ(full.size(), 200u);
    EXPECT_LT(gaps.size(), 170u);
    EXPECT_GT(gaps.size(), 100u);
    for (const auto &s : gaps)
        EXPECT_FALSE(s.timestamp >= now - 30 * SyntheticMarket::kHour && s.timestamp < now - 24 * SyntheticMarket::kHour);
    const auto funding = market.fundingHistory(contract(P::kHistoryGaps), 100);
    const int64_t eightHours = 8 * SyntheticMarket::kHour;
    EXPECT_EQ(funding.size(), 100u) << "the last 100 events that exist";
    // 100 events spread over more than 110 eight-hour intervals means more than ten slots in that
    // span hold no event.
    EXPECT_GT((funding.back().fundingTime - funding.front().fundingTime) / eightHours, 110) << "some events are missing";
    EXPECT_LT(market.positionRatioHistory(contract(P::kHistoryGaps), SyntheticMarket::kHour, 200).size(), 200u);
}

TEST(SyntheticMarket, plantedValuesSitExactlyOnTheThresholds)
{
    const SyntheticMarket &market = defaultMarket();
    struct Case
    {
        const char *symbol;
        // A plain function pointer; the captureless lambdas below convert to it.
        std::string (*read)(const SyntheticMarket &, const SyntheticContract &);
        const char *text;
    };
    const auto turnover = [](const SyntheticMarket &m, const SyntheticContract &c) { return m.ticker(c).quoteVolume; };
    const auto latestRatio = [](const SyntheticMarket &m, const SyntheticContract &c) {
        return m.positionRatioHistory(c, 5 * SyntheticMarket::kMinute, 1).front().longShortRatio;
    };
    const auto funding = [](const SyntheticMarket &m, const SyntheticContract &c) { return m.premiumIndex(c).lastFundingRate; };
    const auto change = [](const SyntheticMarket &m, const SyntheticContract &c) { return m.ticker(c).priceChangePercent; };
    const auto dailyOpen = [](const SyntheticMarket &m, const SyntheticContract &c) {
        return m.klines(c, SyntheticMarket::kDay, 2).back().openPrice;
    };
    // Each planted pair has one contract on a threshold and one a single step below it. Turnover
    // steps by a cent (10000000.00 against 9999999.99), the position ratio by its fourth decimal
    // and the funding rate by its eighth.
    const Case cases[] = {
        {P::kHoldingsTurnoverAt, turnover, "10000000.00"},   {P::kHoldingsTurnoverBelow, turnover, "9999999.99"},
        {P::kFundingTurnoverAt, turnover, "50000000.00"},    {P::kFundingTurnoverBelow, turnover, "49999999.99"},
        {P::kBuyingTurnoverAt, turnover, "20000000.00"},     {P::kBuyingTurnoverBelow, turnover, "19999999.99"},
        {P::kVolumeAt, turnover, "1000000000.00"},           {P::kVolumeBelow, turnover, "999999999.99"},
        {P::kHoldingsRatioBelow, latestRatio, "0.9999"},     {P::kHoldingsRatioAt, latestRatio, "1.0000"},
        {P::kFundingRateAt, funding, "-0.00100000"},         {P::kFundingRateBelow, funding, "-0.00100010"},
        {P::kVolumeZeroFunding, funding, "0.00000000"},      {P::kGainerZeroFunding, funding, "0.00000000"},
        {"BTCUSDT_240628", funding, ""},                     {P::kUsdcInSymbol, change, "0.000"},
        {P::kZeroOpen, dailyOpen, "0.000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.read(market, contract(c.symbol)), c.text) << c.symbol;
    // These two contracts make the 24-hour change and the daily change disagree in sign.
    // kGainerFalling24h is planted at +70 % daily.
    EXPECT_LT(number(market.ticker(contract(P::kGainerFalling24h)).priceChangePercent), 0);
    EXPECT_GT(number(market.ticker(contract(P::kGainerDownSinceOpen)).priceChangePercent), 0);
}

TEST(SyntheticMarket, plantedGainersHaveTheirDailyChanges)
{
    const std::pair<const char *, double> gains[] = {
        {P::kGainerFirst, 50},   {P::kGainerTieFirst, 40}, {P::kGainerTieSecond, 40}, {P::kGainerFourth, 30},
        {P::kGainerSettling, 25}, {P::kGainerSixth, 20},   {P::kGainerSeventh, 18},   {P::kGainerZeroFunding, 60},
        {P::kGainerFalling24h, 70},
    };
    for (const auto &[symbol, percent] : gains)
        EXPECT_NEAR(dailyChange(symbol), percent, 1e-9) << symbol;
    // The tie must be exact equality, not just within 1e-9, so that the ordering of tied gainers
    // can be tested.
    EXPECT_EQ(dailyChange(P::kGainerTieFirst), dailyChange(P::kGainerTieSecond)) << "an exact tie";
    EXPECT_LT(dailyChange(P::kGainerDownSinceOpen), 0);
    // The zero daily open makes the change infinite, because dailyChange divides by it.
    EXPECT_TRUE(std::isinf(dailyChange(P::kZeroOpen)));
}

TEST(SyntheticMarket, plantedFourHourSeriesPassOrJustMissTheIndicatorTest)
{
    using synthetic_indicators::buyingIndicators;
    struct Case
    {
        const char *symbol;
        // Bounds for each planted series: stochRSI in [min, max) and MACD divided by the last
        // close in [min, max]. Passes have stochRSI below 5 and a positive MACD. Near misses land
        // just outside, at 5.5 to 6 or slightly negative.
        double minStoch, maxStoch;
        double minMacdPerPrice, maxMacdPerPrice;
    };
    const Case cases[] = {
        {P::kBuyingMatch, 0, 5, 1e-3, 1},
        {P::kBuyingTurnoverAt, 0, 5, 1e-3, 1},
        {P::kBuyingTurnoverBelow, 0, 5, 1e-3, 1},
        {P::kUsdcPerpetual, 0, 5, 1e-3, 1},
        {P::kSettling, 0, 5, 1e-3, 1},
        {P::kBuyingStochRsiNearMiss, 5.5, 6, 1e-3, 1},
        {P::kBuyingMacdJustAbove, 0, 5, 1e-9, 1e-3},
        {P::kBuyingMacdNearMiss, 0, 5, -1e-3, -1e-9},
        {P::kBuyingDowntrend, 0, 5, -1, -1e-3},
    };
    for (const Case &c : cases) {
        const auto closes = fourHourCloses(c.symbol);
        ASSERT_EQ(closes.size(), 100u) << c.symbol;
        const auto v = buyingIndicators(closes);
        // Dividing by the close makes the MACD bounds independent of the contract's price level.
        const double macdPerPrice = v.macd / closes.back();
        EXPECT_GE(v.stochRSI, c.minStoch) << c.symbol;
        EXPECT_LT(v.stochRSI, c.maxStoch) << c.symbol;
        EXPECT_GE(macdPerPrice, c.minMacdPerPrice) << c.symbol;
        EXPECT_LE(macdPerPrice, c.maxMacdPerPrice) << c.symbol;
    }
    // A new listing has fewer than 30 four-hour candles.
    EXPECT_LT(fourHourCloses(P::kNewListing).size(), 30u);
}

TEST(SyntheticMarketIndicators, followTheScanFormulasOnTheirFixtures)
{
    using namespace synthetic_indicators;
    // With fewer than 30 closes the indicators fall back to stochRSI 100 and MACD -1. Neither can
    // meet the buying rows' stochRSI below 5 or MACD above 0.
    EXPECT_EQ(buyingIndicators(std::vector<double>(29, 1.0)).stochRSI, 100);
    EXPECT_EQ(buyingIndicators(std::vector<double>(29, 1.0)).macd, -1);
    const auto flat = buyingIndicators(std::vector<double>(100, 3.0));
    // When every RSI in the window is equal, as for flat or steadily rising closes, stochRSI is
    // 50.
    EXPECT_EQ(flat.stochRSI, 50);
    EXPECT_NEAR(flat.macd, 0, 1e-12);
    std::vector<double> rising, falling;
    for (int i = 0; i < 100; ++i) {
        rising.push_back(10 + 0.5 * i);
        falling.push_back(100 - 0.5 * i);
    }
    EXPECT_EQ(buyingIndicators(rising).stochRSI, 50);
    // On a straight line, the EMA of n points lags (n - 1) / 2 steps. So MACD is the slope times
    // the difference in lag: 0.5 × (12.5 - 5.5) = 3.5 for the 26- and 12-point averages.
    EXPECT_NEAR(buyingIndicators(rising).macd, 3.5, 1e-9);
    EXPECT_NEAR(buyingIndicators(falling).macd, -3.5, 1e-9);
    // rsi with period 14 yields one value per close after the first 14: 100 closes give 86, 15
    // give 1, and 14 give none.
    EXPECT_EQ(rsi(rising, 14).size(), 86u);
    EXPECT_EQ(rsi(std::vector<double>(15, 1.0), 14).size(), 1u);
    EXPECT_TRUE(rsi(std::vector<double>(14, 1.0), 14).empty());
    // ema starts from the mean of the first period values, here (1 + 2 + 3) / 3 = 2, and is empty
    // when there are fewer values.
    EXPECT_EQ(ema({1, 2, 3}, 3), (std::vector<double>{2}));
    EXPECT_TRUE(ema({1, 2}, 3).empty());
    // 25 closes are too few for MACD, which returns the -1 fallback.
    EXPECT_EQ(macd(std::vector<double>(25, 1.0)), -1);
    std::vector<double> newLow(30, 5.0);
    for (int i = 0; i < 30; ++i)
        newLow[i] = 5 + (i % 2 ? 0.3 : -0.2);
    // Closes alternate between 4.8 and 5.3 until the last one falls to 1.0.
    newLow.back() = 1.0;
    EXPECT_EQ(buyingIndicators(newLow).stochRSI, 0) << "the newest RSI is its window's lowest";
}

TEST(SyntheticMarketExpectations, holdingsKeepThePlantedPassesInExchangeOrder)
{
    const auto rows = SyntheticMarketExpectations(defaultMarket()).holdings();
    const auto symbols = symbolsOf(rows);
    const std::pair<const char *, bool> cases[] = {
        {P::kHoldingsTurnoverAt, true}, {P::kHoldingsTurnoverBelow, false}, {P::kHoldingsRatioBelow, true},
        {P::kHoldingsRatioAt, false},   {P::kUsdcPerpetual, false},         {P::kUsdcInSymbol, false},
        {P::kSettling, false},
    };
    for (const auto &[symbol, in] : cases)
        EXPECT_EQ(contains(symbols, symbol), in) << symbol;
    EXPECT_GT(rows.size(), 10u) << "ordinary contracts pass too";
    const auto perpetuals = defaultMarket().tradingPerpetuals();
    const auto position = [&](const std::string &s) {
        return std::find_if(perpetuals.begin(), perpetuals.end(), [&](const auto *c) { return c->symbol == s; }) -
               perpetuals.begin();
    };
    // Holdings keep the exchange's order, so each symbol's index among the trading perpetuals
    // rises from row to row.
    for (size_t i = 1; i < symbols.size(); ++i)
        EXPECT_LT(position(symbols[i - 1]), position(symbols[i]));
    const auto row = *std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.symbol == P::kHoldingsRatioBelow; });
    EXPECT_EQ(row.longShortRatio, "0.9999");
    // A row's funding rate is the premium index's text, unchanged.
    EXPECT_EQ(row.fundingRate, defaultMarket().premiumIndex(contract(P::kHoldingsRatioBelow)).lastFundingRate);
}

TEST(SyntheticMarketExpectations, fundingRatesListThePlantedOnesMostNegativeFirst)
{
    const auto rows = SyntheticMarketExpectations(defaultMarket()).fundingRates();
    // Ordinary contracts never fund below -0.1 %, so the result is exactly the planted set.
    EXPECT_EQ(symbolsOf(rows), (std::vector<std::string>{P::kFundingTurnoverAt, P::kUsdcFunding, P::kFundingTieFirst,
                                                         P::kFundingTieSecond, P::kFundingRateBelow}));
    // Most negative first: -0.005 heads the list, and -0.0010001 ends it just below the -0.001
    // threshold, shown as -0.10001 %.
    EXPECT_EQ(rows.front().fundingRate, "-0.00500000");
    EXPECT_EQ(rows.back().fundingRatePercent, -0.0010001 * 100);
}

TEST(SyntheticMarketExpectations, buyingOpportunitiesKeepThePlantedPassesAscendingByStochRsi)
{
    const auto rows = SyntheticMarketExpectations(defaultMarket()).buyingOpportunities();
    const auto symbols = symbolsOf(rows);
    const std::pair<const char *, bool> cases[] = {
        {P::kBuyingMatch, true},          {P::kBuyingTurnoverAt, true},         {P::kBuyingTurnoverBelow, false},
        {P::kBuyingStochRsiNearMiss, false}, {P::kBuyingMacdJustAbove, true},   {P::kBuyingMacdNearMiss, false},
        {P::kBuyingDowntrend, false},     {P::kNewListing, false},              {P::kUsdcPerpetual, false},
        {P::kSettling, false},
    };
    for (const auto &[symbol, in] : cases)
        EXPECT_EQ(contains(symbols, symbol), in) << symbol;
    // Rows are ordered by stochRSI, lowest first.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].stochRSI, rows[i].stochRSI);
    for (const auto &row : rows) {
        EXPECT_LT(row.stochRSI, 5);
        EXPECT_GT(row.macd, 0);
        EXPECT_GE(number(row.volume), 20'000'000);
    }
}

TEST(SyntheticMarketExpectations, marketOverviewCountsTickersAndFindsHighVolumeAndGainers)
{
    const SyntheticMarket &market = defaultMarket();
    const ExpectedOverview overview = SyntheticMarketExpectations(market).marketOverview();
    int tickers = 0;
    // Counts the contracts with market data, the same ones the all-symbol ticker lists.
    for (const auto &c : market.contracts())
        tickers += c.hasMarketData();
    EXPECT_GT(overview.risingCount, 20);
    EXPECT_GT(overview.fallingCount, 20);
    EXPECT_LT(overview.risingCount + overview.fallingCount, tickers) << "a zero change counts neither way";
    // totalCount is rising plus falling, not the number of tickers.
    EXPECT_EQ(overview.totalCount, overview.risingCount + overview.fallingCount);

    EXPECT_EQ(overview.highVolumeSymbols,
              (std::vector<std::string>{"BTCUSDT", "ETHUSDT", P::kVolumeNegativeFunding, P::kUsdcPerpetual, "BNBUSDT",
                                        P::kVolumeAt}));
    // The two tied gainers may come in either order from a concurrent refresh.
    std::vector<std::string> gainers = overview.topGainerSymbols;
    ASSERT_EQ(gainers.size(), 6u);
    // Sorting only positions 1 and 2, the tied pair, makes the comparison independent of their
    // order.
    std::sort(gainers.begin() + 1, gainers.begin() + 3);
    EXPECT_EQ(gainers, (std::vector<std::string>{P::kGainerFirst, P::kGainerTieFirst, P::kGainerTieSecond,
                                                 P::kGainerFourth, P::kGainerSettling, P::kGainerSixth}));
    // The two tied rows must still show the same daily change.
    EXPECT_EQ(overview.topGainers[1].dailyChangePercent, overview.topGainers[2].dailyChangePercent);
}
