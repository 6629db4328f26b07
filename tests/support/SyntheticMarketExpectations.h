#pragma once

#include "SyntheticMarket.h"

#include <string>
#include <vector>

// One row of the holdings result, the exchange's texts as the scan would keep them.
struct ExpectedHoldingsRow
{
    std::string symbol;
    std::string longShortRatio;
    std::string longAccount;
    std::string shortAccount;
    std::string priceChangePercent;
    std::string fundingRate;
    std::string accountLongShortRatio;
    std::string accountLongAccount;
    std::string accountShortAccount;
};

struct ExpectedFundingRateRow
{
    std::string symbol;
    std::string fundingRate;
    double fundingRatePercent = 0;
    int64_t nextFundingTime = 0; // milliseconds, as the exchange sends it
};

struct ExpectedOpportunityRow
{
    std::string symbol;
    std::string price;
    std::string priceChangePercent;
    std::string fundingRate;
    double stochRSI = 0;
    double macd = 0;
    std::string volume;
};

struct ExpectedHighVolumeRow
{
    std::string symbol;
    double volume = 0;
    double priceChangePercent = 0;
    double dailyChangePercent = 0;
    double fundingRate = 0;
};

struct ExpectedGainerRow
{
    std::string symbol;
    double dailyChangePercent = 0;
    double price = 0;
    double openPrice = 0;
    double volume = 0;
    double fundingRate = 0;
};

struct ExpectedOverview
{
    int risingCount = 0;
    int fallingCount = 0;
    std::vector<std::string> highVolumeSymbols; // largest turnover first
    std::vector<std::string> topGainerSymbols;  // largest daily change first; ties in 24-hour change order
    int totalCount = 0;
    std::vector<ExpectedHighVolumeRow> highVolume;
    std::vector<ExpectedGainerRow> topGainers;
};

// What each scan must find in a synthetic market, computed straight from the market's own
// data by the scans' rules (thresholds, filters, orders, the 4-hour indicators), without
// the program's scan code and without faults. Reads the market only; any thread.
class SyntheticMarketExpectations
{
public:
    explicit SyntheticMarketExpectations(const SyntheticMarket &market);

    // Trading perpetuals without "USDC", turnover >= 1e7, latest position ratio < 1; exchange order.
    std::vector<ExpectedHoldingsRow> holdings() const;
    // Trading perpetuals, turnover >= 5e7, funding percent < -0.1; most negative first, stable.
    std::vector<ExpectedFundingRateRow> fundingRates() const;
    // Trading perpetuals without "USDC", turnover >= 2e7, StochRSI < 5 and MACD > 0 on the
    // last 100 four-hour candles; ascending StochRSI, stable (scan order for ties).
    std::vector<ExpectedOpportunityRow> buyingOpportunities() const;
    // Rising and falling tickers, high-volume contracts among the first 200 trading
    // perpetuals, and the six largest gainers since the daily open. A contract whose daily
    // candle opens at 0 has no finite change and is left out of both lists.
    ExpectedOverview marketOverview() const;

private:
    const SyntheticMarket &m_market;
};
