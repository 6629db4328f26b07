/*
 * Turns synthetic market data into the exchange's JSON replies. The constructor renders the
 * exchange information, all tickers and all premium indexes once into strings. answer routes by
 * path, resolves the symbol once and checks parameters in a fixed order. It then returns either a
 * cached string, a body written through the small Json appender, or an error reply. Every error
 * body is built by errorBody without escaping, so each message put into it must contain no quotes
 * or backslashes.
 */
#include "LocalExchangeReplies.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// Appends JSON values without a general-purpose writer: every text the exchange sends here
// is plain ASCII without quotes or backslashes. Lives on the replying thread.
class Json
{
public:
    // Writes into the caller's string, which must outlive this object. m_first starts true, so the
    // first value gets no comma.
    explicit Json(std::string &out) : m_out(out) {}
    // Writes a comma first when the container follows a sibling, then sets m_first so the
    // container's first member is not preceded by one.
    Json &open(char bracket)
    {
        separate();
        m_out += bracket;
        m_first = true;
        return *this;
    }
    // Marks the container as a finished value, so the next sibling gets a comma:
    // open('{').field("a",1).field("b",2).close('}') yields {"a":1,"b":2}.
    Json &close(char bracket)
    {
        m_out += bracket;
        m_first = false;
        return *this;
    }
    Json &key(const char *name)
    {
        separate();
        m_out += '"';
        m_out += name;
        m_out += "\":";
        m_first = true; // the value follows without a comma
        return *this;
    }
    Json &text(const std::string &value)
    {
        separate();
        m_out += '"';
        m_out += value;
        m_out += '"';
        return *this;
    }
    Json &number(int64_t value)
    {
        separate();
        m_out += std::to_string(value);
        return *this;
    }
    // Inserts a prebuilt JSON fragment, such as a fixed array, verbatim after the usual separator.
    Json &raw(const char *value)
    {
        separate();
        m_out += value;
        return *this;
    }
    Json &field(const char *name, const std::string &value) { return key(name).text(value); }
    Json &field(const char *name, int64_t value) { return key(name).number(value); }

private:
    // Every value-writing call passes through here. A key leaves m_first true, so its value
    // follows the colon directly.
    void separate()
    {
        if (!m_first)
            m_out += ',';
        m_first = false;
    }
    std::string &m_out;
    bool m_first = true;
};

// Smallest step for a precision: 3 gives "0.001", 1 gives "0.1", and 0 or less gives "1".
std::string stepText(int decimals)
{
    if (decimals <= 0)
        return "1";
    return "0." + std::string(static_cast<size_t>(decimals - 1), '0') + "1";
}

// Every contract gets the same margins, filters and order types. Only identity, dates, status,
// precisions and the steps derived from them vary, and delivery contracts get an empty
// underlyingSubType.
void writeContract(Json &j, const SyntheticContract &c)
{
    j.open('{');
    j.field("symbol", c.symbol).field("pair", c.pair).field("contractType", c.contractType);
    j.field("deliveryDate", c.deliveryDate).field("onboardDate", c.onboardDate).field("status", c.status);
    j.field("maintMarginPercent", "2.5000").field("requiredMarginPercent", "5.0000");
    j.field("baseAsset", c.baseAsset).field("quoteAsset", c.quoteAsset).field("marginAsset", c.quoteAsset);
    j.field("pricePrecision", c.pricePrecision).field("quantityPrecision", c.quantityPrecision);
    j.field("baseAssetPrecision", 8).field("quotePrecision", 8);
    j.field("underlyingType", "COIN").key("underlyingSubType").raw(c.isDelivery() ? "[]" : "[\"Layer-1\"]");
    j.field("settlePlan", 0).field("triggerProtect", "0.0500").field("liquidationFee", "0.012500");
    j.field("marketTakeBound", "0.05").field("maxMoveOrderLimit", 10000);
    j.key("filters").open('[');
    j.open('{').field("minPrice", stepText(c.pricePrecision)).field("maxPrice", "4529764").field("filterType", "PRICE_FILTER")
        .field("tickSize", stepText(c.pricePrecision)).close('}');
    j.open('{').field("stepSize", stepText(c.quantityPrecision)).field("filterType", "LOT_SIZE").field("maxQty", "1000000")
        .field("minQty", stepText(c.quantityPrecision)).close('}');
    j.open('{').field("stepSize", stepText(c.quantityPrecision)).field("filterType", "MARKET_LOT_SIZE")
        .field("maxQty", "120000").field("minQty", stepText(c.quantityPrecision)).close('}');
    j.open('{').field("limit", 200).field("filterType", "MAX_NUM_ORDERS").close('}');
    j.open('{').field("limit", 10).field("filterType", "MAX_NUM_ALGO_ORDERS").close('}');
    j.open('{').field("notional", "5").field("filterType", "MIN_NOTIONAL").close('}');
    j.open('{').field("multiplierDown", "0.9500").field("multiplierUp", "1.0500").field("multiplierDecimal", "4")
        .field("filterType", "PERCENT_PRICE").close('}');
    j.close(']');
    j.key("orderTypes").raw(R"(["LIMIT","MARKET","STOP","STOP_MARKET","TAKE_PROFIT","TAKE_PROFIT_MARKET","TRAILING_STOP_MARKET"])");
    j.key("timeInForce").raw(R"(["GTC","IOC","FOK","GTX","GTD"])");
    j.key("permissionSets").raw(R"(["GRID","COPY"])");
    j.close('}');
}

void writeTicker(Json &j, const SyntheticTicker &t)
{
    j.open('{');
    j.field("symbol", t.symbol).field("priceChange", t.priceChange).field("priceChangePercent", t.priceChangePercent);
    j.field("weightedAvgPrice", t.weightedAvgPrice).field("lastPrice", t.lastPrice).field("lastQty", t.lastQty);
    j.field("openPrice", t.openPrice).field("highPrice", t.highPrice).field("lowPrice", t.lowPrice);
    j.field("volume", t.volume).field("quoteVolume", t.quoteVolume).field("openTime", t.openTime);
    j.field("closeTime", t.closeTime).field("firstId", t.firstId).field("lastId", t.lastId).field("count", t.count);
    j.close('}');
}

void writePremiumIndex(Json &j, const SyntheticPremiumIndex &p)
{
    j.open('{');
    j.field("symbol", p.symbol).field("markPrice", p.markPrice).field("indexPrice", p.indexPrice);
    j.field("estimatedSettlePrice", p.estimatedSettlePrice).field("lastFundingRate", p.lastFundingRate);
    j.field("interestRate", p.interestRate).field("nextFundingTime", p.nextFundingTime).field("time", p.time);
    j.close('}');
}

void writeRatio(Json &j, const SyntheticRatioSample &s)
{
    j.open('{').field("symbol", s.symbol).field("longShortRatio", s.longShortRatio).field("longAccount", s.longAccount);
    j.field("shortAccount", s.shortAccount).field("timestamp", s.timestamp).close('}');
}

// Builds a full reply from an HTTP status and the exchange's code and message.
ExchangeReply error(int status, int code, const std::string &message)
{
    return {status, LocalExchangeReplies::errorBody(code, message)};
}

ExchangeReply invalidSymbol()
{
    return error(400, -1121, "Invalid symbol.");
}

ExchangeReply missing(const std::string &name)
{
    // The name is inserted unescaped; only the fixed names symbol, interval and period are passed
    // below.
    return error(400, -1102, "Mandatory parameter '" + name + "' was not sent, was empty/null, or malformed.");
}

// A limit parameter: the default when absent, an error reply when not a number in 1..max.
std::optional<ExchangeReply> readLimit(const LocalExchangeReplies::Query &query, int fallback, int max, int &limit)
{
    const auto it = query.find("limit");
    if (it == query.end()) {
        limit = fallback;
        return std::nullopt;
    }
    const std::string &text = it->second;
    int value = 0;
    // from_chars accepts a leading minus but no '+' or whitespace. The end check rejects trailing
    // characters, so "12a" fails here, while "-5" parses and then fails the range check with
    // -1130.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Numbers too large for int report result_out_of_range and also end up here.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return error(400, -1100, "Illegal characters found in parameter 'limit'; legal range is '^[0-9]{1,20}$'.");
    }
    if (value < 1 || value > max)
        return error(400, -1130, "Data sent for parameter 'limit' is not valid.");
    limit = value;
    return std::nullopt;
}

} // namespace

// serverTime in the cached exchange information is the market time at construction and does not
// advance with later requests.
LocalExchangeReplies::LocalExchangeReplies(const SyntheticMarket &market) : m_market(market)
{
    {
        Json j(m_exchangeInfo);
        j.open('{');
        j.field("timezone", "UTC").field("serverTime", market.nowMs()).field("futuresType", "U_MARGINED");
        j.key("rateLimits").raw(
            R"([{"rateLimitType":"REQUEST_WEIGHT","interval":"MINUTE","intervalNum":1,"limit":2400},)"
            R"({"rateLimitType":"ORDERS","interval":"MINUTE","intervalNum":1,"limit":1200},)"
            R"({"rateLimitType":"ORDERS","interval":"SECOND","intervalNum":10,"limit":300}])");
        j.key("exchangeFilters").raw("[]");
        j.key("assets").raw(R"([{"asset":"USDT","marginAvailable":true,"autoAssetExchange":"-10000"},)"
                            R"({"asset":"USDC","marginAvailable":true,"autoAssetExchange":"-10000"}])");
        j.key("symbols").open('[');
        // Every contract is listed here, including those without market data.
        for (const SyntheticContract &c : market.contracts())
            writeContract(j, c);
        j.close(']').close('}');
    }
    {
        Json j(m_allTickers);
        j.open('[');
        // Only contracts with market data appear in the all-symbol bodies. This matches answer,
        // which treats the others as unknown symbols.
        for (const SyntheticContract &c : market.contracts())
            if (c.hasMarketData())
                writeTicker(j, market.ticker(c));
        j.close(']');
    }
    {
        Json j(m_allPremiumIndexes);
        j.open('[');
        for (const SyntheticContract &c : market.contracts())
            if (c.hasMarketData())
                writePremiumIndex(j, market.premiumIndex(c));
        j.close(']');
    }
}

std::string LocalExchangeReplies::errorBody(int code, const std::string &message)
{
    // The message is embedded unescaped; callers pass fixed texts or a path already stripped of
    // quotes, backslashes and control characters.
    return "{\"code\":" + std::to_string(code) + ",\"msg\":\"" + message + "\"}";
}

std::string LocalExchangeReplies::errorBodyForStatus(int status)
{
    // Supplies bodies for statuses imposed from outside the routing, such as limits and faults.
    // 400 maps to the invalid-symbol error, and any unlisted status maps to code -1000.
    switch (status) {
    case 400:
        return errorBody(-1121, "Invalid symbol.");
    case 403:
        return errorBody(-1002, "You are not authorized to execute this request.");
    case 404:
        return errorBody(-5000, "Path not found.");
    case 418:
        return errorBody(-1003, "Way too much request weight used; IP banned. "
                                "Please use WebSocket Streams for live updates to avoid bans.");
    case 429:
        return errorBody(-1003, "Too much request weight used; current limit is 2400 request weight per 1 MINUTE. "
                                "Please use WebSocket Streams for live updates to avoid polling the API.");
    case 503:
        return errorBody(-1008, "Server is currently overloaded with other requests. Please try again in a few minutes.");
    case 504:
        return errorBody(-1007, "Timeout waiting for response from backend server. Send status unknown; execution status unknown.");
    default:
        return errorBody(-1000, "An unknown error occured while processing the request.");
    }
}

ExchangeReply LocalExchangeReplies::answer(const std::string &path, const Query &query) const
{
    // The symbol is resolved once for every route. A known contract without market data is treated
    // as if it did not exist, so it gets -1121.
    const auto symbolIt = query.find("symbol");
    const bool hasSymbol = symbolIt != query.end();
    const SyntheticContract *contract = nullptr;
    if (hasSymbol) {
        contract = m_market.find(symbolIt->second);
        if (contract && !contract->hasMarketData())
            contract = nullptr;
    }
    std::string body;
    Json j(body);

    // These three routes ignore the query.
    if (path == "/fapi/v1/ping")
        return {200, "{}"};
    if (path == "/fapi/v1/time")
        return {200, "{\"serverTime\":" + std::to_string(m_market.nowMs()) + "}"};
    if (path == "/fapi/v1/exchangeInfo")
        return {200, m_exchangeInfo};
    if (path == "/fapi/v1/ticker/24hr") {
        // Without a symbol the cached all-symbol body is returned; with one, the symbol must name
        // a contract that has market data.
        if (!hasSymbol)
            return {200, m_allTickers};
        if (!contract)
            return invalidSymbol();
        writeTicker(j, m_market.ticker(*contract));
        return {200, body};
    }
    if (path == "/fapi/v1/premiumIndex") {
        if (!hasSymbol)
            return {200, m_allPremiumIndexes};
        if (!contract)
            return invalidSymbol();
        writePremiumIndex(j, m_market.premiumIndex(*contract));
        return {200, body};
    }
    // Checks run in this order: missing symbol, missing interval, unknown symbol, bad interval,
    // bad limit, and a request with several faults gets the first. For example, an unknown symbol
    // sent without an interval yields -1102 for interval, not -1121.
    if (path == "/fapi/v1/klines") {
        if (!hasSymbol)
            return missing("symbol");
        const auto interval = query.find("interval");
        if (interval == query.end())
            return missing("interval");
        if (!contract)
            return invalidSymbol();
        // An unrecognised interval comes back as 0.
        const int64_t intervalMs = SyntheticMarket::klineIntervalMs(interval->second);
        if (intervalMs == 0)
            return error(400, -1120, "Invalid interval.");
        int limit = 0;
        // readLimit supplies 500 when limit is absent, and otherwise returns the error reply to
        // send when the value is bad.
        if (auto bad = readLimit(query, 500, SyntheticMarket::kKlineMaxLimit, limit))
            return *bad;
        j.open('[');
        for (const SyntheticKline &k : m_market.klines(*contract, intervalMs, limit)) {
            // Each kline is a 12-element array mixing numbers and strings in fixed positions, and
            // its final element is always the string "0".
            j.open('[').number(k.openTime).text(k.openPrice).text(k.highPrice).text(k.lowPrice).text(k.closePrice);
            j.text(k.volume).number(k.closeTime).text(k.quoteAssetVolume).number(k.numberOfTrades);
            j.text(k.takerBuyBaseAssetVolume).text(k.takerBuyQuoteAssetVolume).text("0").close(']');
        }
        j.close(']');
        return {200, body};
    }
    if (path == "/fapi/v1/fundingRate") {
        if (!hasSymbol)
            return missing("symbol");
        if (!contract)
            return invalidSymbol();
        int limit = 0;
        // Funding history defaults to 100 entries.
        if (auto bad = readLimit(query, 100, SyntheticMarket::kFundingHistoryMaxLimit, limit))
            return *bad;
        j.open('[');
        for (const SyntheticFundingEvent &e : m_market.fundingHistory(*contract, limit)) {
            j.open('{').field("symbol", e.symbol).field("fundingTime", e.fundingTime).field("fundingRate", e.fundingRate);
            j.field("markPrice", e.markPrice).close('}');
        }
        j.close(']');
        return {200, body};
    }
    if (path == "/fapi/v1/openInterest") {
        if (!hasSymbol)
            return missing("symbol");
        if (!contract)
            return invalidSymbol();
        const SyntheticOpenInterest o = m_market.openInterest(*contract);
        j.open('{').field("openInterest", o.openInterest).field("symbol", o.symbol).field("time", o.time).close('}');
        return {200, body};
    }
    // The three /futures/data routes share one validation sequence: symbol, period, contract,
    // period value, then limit with a default of 30.
    const bool positionRatio = path == "/futures/data/topLongShortPositionRatio";
    const bool accountRatio = path == "/futures/data/topLongShortAccountRatio";
    const bool openInterestHistory = path == "/futures/data/openInterestHist";
    if (positionRatio || accountRatio || openInterestHistory) {
        if (!hasSymbol)
            return missing("symbol");
        const auto period = query.find("period");
        if (period == query.end())
            return missing("period");
        if (!contract)
            return invalidSymbol();
        const int64_t periodMs = SyntheticMarket::dataPeriodMs(period->second);
        if (periodMs == 0)
            return error(400, -1120, "Invalid period.");
        int limit = 0;
        if (auto bad = readLimit(query, 30, SyntheticMarket::kDataMaxLimit, limit))
            return *bad;
        j.open('[');
        if (openInterestHistory) {
            for (const SyntheticOpenInterestSample &s : m_market.openInterestHistory(*contract, periodMs, limit)) {
                j.open('{').field("symbol", s.symbol).field("sumOpenInterest", s.sumOpenInterest);
                j.field("sumOpenInterestValue", s.sumOpenInterestValue).field("CMCCirculatingSupply", s.cmcCirculatingSupply);
                j.field("timestamp", s.timestamp).close('}');
            }
        } else {
            // Both ratio kinds yield the same sample type, so writeRatio renders either.
            const auto samples = positionRatio ? m_market.positionRatioHistory(*contract, periodMs, limit)
                                               : m_market.accountRatioHistory(*contract, periodMs, limit);
            for (const SyntheticRatioSample &s : samples)
                writeRatio(j, s);
        }
        j.close(']');
        return {200, body};
    }
    // The unknown path is echoed back. Quotes, backslashes and control characters are removed
    // first so the unescaped message stays valid JSON.
    std::string shown = path;
    shown.erase(std::remove_if(shown.begin(), shown.end(), [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }),
                shown.end());
    return error(404, -5000, "Path " + shown + ", Method GET is invalid");
}
