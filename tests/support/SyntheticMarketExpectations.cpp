/*
 * Recomputes the expected results of the holdings, funding-rate, buying-opportunity and
 * market-overview scans straight from a SyntheticMarket, applying each scan's thresholds to the
 * market's own ticker, premium-index, ratio-history and candle replies. Tests can compare the
 * application's output with these rows. The object only holds a reference to the market, and its
 * const methods share no state, so they may be called in any order. Rows are gathered in exchange
 * order and then stable-sorted, so ties keep exchange order.
 */
#include "SyntheticMarketExpectations.h"

#include "SyntheticMarketIndicators.h"
#include "core/Decimal.h"

#include <algorithm>
#include <cmath>

namespace {

// With a limit of 1, this period selects the newest 5-minute ratio sample.
constexpr int64_t kLatestSamplePeriod = 5 * SyntheticMarket::kMinute;

// Matches "USDC" anywhere in the symbol, so it drops USDC-quoted contracts and also USDCUSDT.
bool holdsUsdc(const std::string &symbol)
{
    return symbol.find("USDC") != std::string::npos;
}

// Turnover is the quote volume; a text that does not parse gives nullopt, and every caller then
// skips the contract.
std::optional<double> turnoverOf(const SyntheticTicker &ticker)
{
    return vantorel::parseDecimal(ticker.quoteVolume);
}

} // namespace

// Keeps a reference only, so the market must outlive this object.
SyntheticMarketExpectations::SyntheticMarketExpectations(const SyntheticMarket &market) : m_market(market) {}

std::vector<ExpectedHoldingsRow> SyntheticMarketExpectations::holdings() const
{
    std::vector<ExpectedHoldingsRow> rows;
    for (const SyntheticContract *c : m_market.tradingPerpetuals()) {
        if (holdsUsdc(c->symbol))
            continue;
        const SyntheticTicker ticker = m_market.ticker(*c);
        const auto turnover = turnoverOf(ticker);
        // The bound is inclusive: 10000000.00 passes and 9999999.99 does not.
        if (!turnover || *turnover < 10'000'000)
            continue;
        const auto position = m_market.positionRatioHistory(*c, kLatestSamplePeriod, 1);
        if (position.empty())
            continue;
        const auto ratio = vantorel::parseDecimal(position.front().longShortRatio);
        // The negated comparison also rejects NaN; a ratio of 1.0000 is out and 0.9999 is in.
        if (!ratio || !(*ratio < 1.0))
            continue;
        // A missing account sample does not drop the row; its three account fields become "N/A"
        // instead.
        const auto account = m_market.accountRatioHistory(*c, kLatestSamplePeriod, 1);
        ExpectedHoldingsRow row;
        row.symbol = c->symbol;
        row.longShortRatio = position.front().longShortRatio;
        row.longAccount = position.front().longAccount;
        row.shortAccount = position.front().shortAccount;
        row.priceChangePercent = ticker.priceChangePercent;
        row.fundingRate = m_market.premiumIndex(*c).lastFundingRate;
        row.accountLongShortRatio = account.empty() ? "N/A" : account.front().longShortRatio;
        row.accountLongAccount = account.empty() ? "N/A" : account.front().longAccount;
        row.accountShortAccount = account.empty() ? "N/A" : account.front().shortAccount;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Unlike the other scans, this one has no USDC screen, so USDC-quoted perpetuals such as ETHUSDC
// can appear.
std::vector<ExpectedFundingRateRow> SyntheticMarketExpectations::fundingRates() const
{
    std::vector<ExpectedFundingRateRow> rows;
    for (const SyntheticContract *c : m_market.tradingPerpetuals()) {
        const auto turnover = turnoverOf(m_market.ticker(*c));
        if (!turnover || *turnover < 50'000'000)
            continue;
        const SyntheticPremiumIndex premium = m_market.premiumIndex(*c);
        const auto rate = vantorel::parseDecimal(premium.lastFundingRate);
        if (!rate)
            continue;
        // The rate is a fraction and the threshold is in percent. For example, -0.00100010 becomes
        // about -0.10001, which passes.
        const double percent = *rate * 100;
        if (!(percent < -0.1))
            continue;
        rows.push_back({c->symbol, premium.lastFundingRate, percent, premium.nextFundingTime});
    }
    // Sorts by ascending percent, so the most negative rate comes first; equal rates such as the
    // two tie contracts keep exchange order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.fundingRatePercent < b.fundingRatePercent; });
    return rows;
}

std::vector<ExpectedOpportunityRow> SyntheticMarketExpectations::buyingOpportunities() const
{
    std::vector<ExpectedOpportunityRow> rows;
    for (const SyntheticContract *c : m_market.tradingPerpetuals()) {
        if (holdsUsdc(c->symbol))
            continue;
        const SyntheticTicker ticker = m_market.ticker(*c);
        const auto turnover = turnoverOf(ticker);
        if (!turnover || *turnover < 20'000'000)
            continue;
        std::vector<double> closes;
        // Takes up to 100 four-hour candles, the last one still open; a new listing yields fewer
        // closes.
        for (const SyntheticKline &k : m_market.klines(*c, 4 * SyntheticMarket::kHour, 100))
            closes.push_back(vantorel::parseDecimal(k.closePrice).value_or(0.0));
        const auto indicators = synthetic_indicators::buyingIndicators(closes);
        // Both tests are strict: a StochRSI of exactly 5 or a MACD of exactly 0 is out.
        if (!(indicators.stochRSI < 5 && indicators.macd > 0))
            continue;
        rows.push_back({c->symbol, ticker.lastPrice, ticker.priceChangePercent, m_market.premiumIndex(*c).lastFundingRate,
                        indicators.stochRSI, indicators.macd, ticker.quoteVolume});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.stochRSI < b.stochRSI; });
    return rows;
}

ExpectedOverview SyntheticMarketExpectations::marketOverview() const
{
    ExpectedOverview overview;
    std::vector<SyntheticTicker> tickers;
    // Every contract with market data counts here, including SETTLING and delivery contracts, not
    // only trading perpetuals.
    for (const SyntheticContract &c : m_market.contracts())
        if (c.hasMarketData())
            tickers.push_back(m_market.ticker(c));

    for (const SyntheticTicker &t : tickers) {
        const auto change = vantorel::parseDecimal(t.priceChangePercent);
        if (!change)
            continue;
        // A change of exactly zero counts as neither rising nor falling, so it is also left out of
        // totalCount.
        if (*change > 0)
            ++overview.risingCount;
        else if (*change < 0)
            ++overview.fallingCount;
    }
    overview.totalCount = overview.risingCount + overview.fallingCount;

    const auto dailyOpenOf = [&](const SyntheticContract &c) -> std::optional<double> {
        // Of the two daily candles, the last is the current open day, and its open is the daily
        // open; there are none before listing.
        const auto candles = m_market.klines(c, SyntheticMarket::kDay, 2);
        if (candles.empty())
            return std::nullopt;
        return vantorel::parseDecimal(candles.back().openPrice);
    };
    const auto fundingOf = [&](const SyntheticContract &c) {
        return vantorel::parseDecimal(m_market.premiumIndex(c).lastFundingRate).value_or(0.0);
    };

    const auto perpetuals = m_market.tradingPerpetuals();
    // Only the first 200 trading perpetuals in exchange order are considered, so later ones are
    // dropped whatever their volume.
    const size_t candidates = std::min<size_t>(perpetuals.size(), 200);
    for (size_t i = 0; i < candidates; ++i) {
        const SyntheticContract &c = *perpetuals[i];
        const SyntheticTicker t = m_market.ticker(c);
        const auto volume = vantorel::parseDecimal(t.quoteVolume);
        if (!volume || *volume < 1e9)
            continue;
        const double rate = fundingOf(c);
        const auto last = vantorel::parseDecimal(t.lastPrice);
        const auto open = dailyOpenOf(c);
        // fundingOf maps an unparsable or empty rate to 0, so such contracts drop out together
        // with zero-funding ones.
        if (rate == 0 || !last || !open)
            continue;
        const double daily = (*last - *open) / *open * 100;
        // Catches a daily open of 0, whose division gives an infinite or NaN change.
        if (!std::isfinite(daily))
            continue;
        overview.highVolume.push_back(
            {c.symbol, *volume, vantorel::parseDecimal(t.priceChangePercent).value_or(0.0), daily, rate});
    }
    std::stable_sort(overview.highVolume.begin(), overview.highVolume.end(),
                     [](const auto &a, const auto &b) { return a.volume > b.volume; });

    // The pointers refer into tickers, which is not modified after this point.
    std::vector<std::pair<double, const SyntheticTicker *>> rising;
    for (const SyntheticTicker &t : tickers) {
        const auto change = vantorel::parseDecimal(t.priceChangePercent);
        if (vantorel::parseDecimal(t.lastPrice) && vantorel::parseDecimal(t.quoteVolume) && change && *change > 0)
            rising.emplace_back(*change, &t);
    }
    std::stable_sort(rising.begin(), rising.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<ExpectedGainerRow> gainers;
    for (const auto &[change, t] : rising) {
        const SyntheticContract &c = *m_market.find(t->symbol);
        const double rate = fundingOf(c);
        const auto open = dailyOpenOf(c);
        // This parse was already checked when the ticker entered rising.
        const double last = *vantorel::parseDecimal(t->lastPrice);
        if (rate == 0 || !open)
            continue;
        const double daily = (last - *open) / *open * 100;
        // Requires a rise since the daily open, so a contract below its open is out even when its
        // 24-hour change is positive.
        if (!std::isfinite(daily) || !(daily > 0))
            continue;
        gainers.push_back({c.symbol, daily, last, *open, *vantorel::parseDecimal(t->quoteVolume), rate});
    }
    // The final order is by change since the daily open; equal values keep the earlier 24-hour
    // order.
    std::stable_sort(gainers.begin(), gainers.end(),
                     [](const auto &a, const auto &b) { return a.dailyChangePercent > b.dailyChangePercent; });
    if (gainers.size() > 6)
        gainers.resize(6);
    overview.topGainers = std::move(gainers);

    for (const auto &row : overview.highVolume)
        overview.highVolumeSymbols.push_back(row.symbol);
    for (const auto &row : overview.topGainers)
        overview.topGainerSymbols.push_back(row.symbol);
    return overview;
}
