#include "WireRecords.h"

#include "ApiError.h"

#include <simdjson.h>

#include <cstdio>
#include <limits>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

[[noreturn]] void fail(bool missingValue, const std::string &detail)
{
    throw ApiError::decoding(missingValue, detail);
}

object asObject(const element &value, const char *what)
{
    object result;
    if (value.get_object().get(result) != simdjson::SUCCESS)
        fail(false, std::string("expected an object for ") + what);
    return result;
}

element valueAt(const object &owner, std::string_view key)
{
    element value;
    if (owner.at_key(key).get(value) != simdjson::SUCCESS)
        fail(true, "key '" + std::string(key) + "' not found");
    if (value.is_null())
        fail(true, "value of '" + std::string(key) + "' is null");
    return value;
}

std::string textOf(const element &value, std::string_view name)
{
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        fail(false, "value of '" + std::string(name) + "' is not a string");
    return std::string(text);
}

int64_t integerOf(const element &value, std::string_view name)
{
    // Only a whole number written without fraction or exponent within the signed 64-bit range.
    if (value.type() != element_type::INT64)
        fail(false, "value of '" + std::string(name) + "' is not a 64-bit integer");
    return int64_t(value);
}

std::string text(const object &owner, std::string_view key) { return textOf(valueAt(owner, key), key); }
int64_t integer(const object &owner, std::string_view key) { return integerOf(valueAt(owner, key), key); }

template <typename Record>
Record fromElement(const element &value);

template <>
TopTraderRatio fromElement(const element &value)
{
    const object o = asObject(value, "TopTraderRatio");
    TopTraderRatio r;
    r.symbol = text(o, "symbol");
    r.longShortRatio = text(o, "longShortRatio");
    r.longAccount = text(o, "longAccount");
    r.shortAccount = text(o, "shortAccount");
    r.timestamp = integer(o, "timestamp");
    return r;
}

template <>
FuturesSymbol fromElement(const element &value)
{
    const object o = asObject(value, "FuturesSymbol");
    FuturesSymbol r;
    r.symbol = text(o, "symbol");
    r.status = text(o, "status");
    r.baseAsset = text(o, "baseAsset");
    r.quoteAsset = text(o, "quoteAsset");
    r.contractType = text(o, "contractType");
    return r;
}

template <>
ExchangeInfo fromElement(const element &value)
{
    const object o = asObject(value, "ExchangeInfo");
    simdjson::dom::array list;
    if (valueAt(o, "symbols").get_array().get(list) != simdjson::SUCCESS)
        fail(false, "value of 'symbols' is not an array");
    ExchangeInfo r;
    r.symbols.reserve(list.size());
    for (element entry : list)
        r.symbols.push_back(fromElement<FuturesSymbol>(entry));
    return r;
}

template <>
Symbol24hrStats fromElement(const element &value)
{
    const object o = asObject(value, "Symbol24hrStats");
    Symbol24hrStats r;
    r.symbol = text(o, "symbol");
    r.quoteVolume = text(o, "quoteVolume");
    r.priceChangePercent = text(o, "priceChangePercent");
    r.lastPrice = text(o, "lastPrice");
    r.openPrice = text(o, "openPrice");
    return r;
}

template <>
FundingRate fromElement(const element &value)
{
    const object o = asObject(value, "FundingRate");
    FundingRate r;
    r.symbol = text(o, "symbol");
    r.lastFundingRate = text(o, "lastFundingRate");
    r.nextFundingTime = integer(o, "nextFundingTime");
    return r;
}

template <>
FundingRateHistory fromElement(const element &value)
{
    const object o = asObject(value, "FundingRateHistory");
    FundingRateHistory r;
    r.symbol = text(o, "symbol");
    r.fundingRate = text(o, "fundingRate");
    r.fundingTime = integer(o, "fundingTime");
    return r;
}

template <>
OpenInterestData fromElement(const element &value)
{
    const object o = asObject(value, "OpenInterestData");
    OpenInterestData r;
    r.openInterest = text(o, "openInterest");
    r.symbol = text(o, "symbol");
    r.time = integer(o, "time");
    return r;
}

template <>
OpenInterestHistoryData fromElement(const element &value)
{
    const object o = asObject(value, "OpenInterestHistoryData");
    OpenInterestHistoryData r;
    r.symbol = text(o, "symbol");
    r.sumOpenInterest = text(o, "sumOpenInterest");
    r.sumOpenInterestValue = text(o, "sumOpenInterestValue");
    r.timestamp = integer(o, "timestamp");
    return r;
}

template <>
KlineData fromElement(const element &value)
{
    simdjson::dom::array candle;
    if (value.get_array().get(candle) != simdjson::SUCCESS)
        fail(false, "expected an array for KlineData");
    static constexpr const char *kNames[12] = {"openTime", "openPrice", "highPrice", "lowPrice",
                                                "closePrice", "volume", "closeTime", "quoteAssetVolume",
                                                "numberOfTrades", "takerBuyBaseAssetVolume",
                                                "takerBuyQuoteAssetVolume", "ignore"};
    element items[12];
    size_t count = 0;
    for (element item : candle) {
        if (count == 12)
            break; // elements after the twelfth are not read
        items[count++] = item;
    }
    if (count < 12)
        fail(true, "candle has " + std::to_string(count) + " elements, 12 needed");
    for (size_t i = 0; i < 12; ++i) {
        if (items[i].is_null())
            fail(true, std::string("candle element '") + kNames[i] + "' is null");
    }
    KlineData r;
    r.openTime = integerOf(items[0], kNames[0]);
    r.openPrice = textOf(items[1], kNames[1]);
    r.highPrice = textOf(items[2], kNames[2]);
    r.lowPrice = textOf(items[3], kNames[3]);
    r.closePrice = textOf(items[4], kNames[4]);
    r.volume = textOf(items[5], kNames[5]);
    r.closeTime = integerOf(items[6], kNames[6]);
    r.quoteAssetVolume = textOf(items[7], kNames[7]);
    r.numberOfTrades = integerOf(items[8], kNames[8]);
    r.takerBuyBaseAssetVolume = textOf(items[9], kNames[9]);
    r.takerBuyQuoteAssetVolume = textOf(items[10], kNames[10]);
    r.ignore = textOf(items[11], kNames[11]);
    return r;
}

element parseBody(simdjson::dom::parser &parser, std::string_view json)
{
    element root;
    const auto error = parser.parse(json.data(), json.size(), true).get(root);
    if (error != simdjson::SUCCESS)
        fail(false, std::string("malformed JSON: ") + simdjson::error_message(error));
    return root;
}

// A parser keeps its buffers between calls; one per thread keeps concurrent decoding safe.
simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

// --- encoding ---

void appendString(std::string &out, std::string_view value)
{
    out.push_back('"');
    for (const char c : value) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

// Writes {"key":value,...} in the order the members are added.
class ObjectWriter
{
public:
    ObjectWriter &text(std::string_view key, std::string_view value)
    {
        appendKey(key);
        appendString(m_out, value);
        return *this;
    }
    ObjectWriter &integer(std::string_view key, int64_t value)
    {
        appendKey(key);
        m_out += std::to_string(value);
        return *this;
    }
    ObjectWriter &raw(std::string_view key, std::string_view json)
    {
        appendKey(key);
        m_out += json;
        return *this;
    }
    std::string finish()
    {
        m_out.push_back('}');
        return std::move(m_out);
    }

private:
    void appendKey(std::string_view key)
    {
        if (m_out.size() > 1)
            m_out.push_back(',');
        appendString(m_out, key);
        m_out.push_back(':');
    }
    std::string m_out = "{";
};

} // namespace

template <typename Record>
Record decodeRecord(std::string_view json)
{
    return fromElement<Record>(parseBody(threadParser(), json));
}

template <typename Record>
std::vector<Record> decodeRecordList(std::string_view json)
{
    const element root = parseBody(threadParser(), json);
    simdjson::dom::array list;
    if (root.get_array().get(list) != simdjson::SUCCESS)
        fail(false, "expected an array");
    std::vector<Record> records;
    records.reserve(list.size());
    for (element entry : list)
        records.push_back(fromElement<Record>(entry));
    return records;
}

#define VANTOREL_DECODER(Record)                                                                                  \
    template Record decodeRecord<Record>(std::string_view);                                                        \
    template std::vector<Record> decodeRecordList<Record>(std::string_view);

VANTOREL_DECODER(TopTraderRatio)
VANTOREL_DECODER(FuturesSymbol)
VANTOREL_DECODER(ExchangeInfo)
VANTOREL_DECODER(Symbol24hrStats)
VANTOREL_DECODER(FundingRate)
VANTOREL_DECODER(FundingRateHistory)
VANTOREL_DECODER(OpenInterestData)
VANTOREL_DECODER(OpenInterestHistoryData)
VANTOREL_DECODER(KlineData)

#undef VANTOREL_DECODER

std::string encodeRecord(const TopTraderRatio &r)
{
    return ObjectWriter()
        .text("symbol", r.symbol)
        .text("longShortRatio", r.longShortRatio)
        .text("longAccount", r.longAccount)
        .text("shortAccount", r.shortAccount)
        .integer("timestamp", r.timestamp)
        .finish();
}

std::string encodeRecord(const FuturesSymbol &r)
{
    return ObjectWriter()
        .text("symbol", r.symbol)
        .text("status", r.status)
        .text("baseAsset", r.baseAsset)
        .text("quoteAsset", r.quoteAsset)
        .text("contractType", r.contractType)
        .finish();
}

std::string encodeRecord(const ExchangeInfo &r)
{
    std::string list = "[";
    for (const FuturesSymbol &symbol : r.symbols) {
        if (list.size() > 1)
            list.push_back(',');
        list += encodeRecord(symbol);
    }
    list.push_back(']');
    return ObjectWriter().raw("symbols", list).finish();
}

std::string encodeRecord(const Symbol24hrStats &r)
{
    return ObjectWriter()
        .text("symbol", r.symbol)
        .text("quoteVolume", r.quoteVolume)
        .text("priceChangePercent", r.priceChangePercent)
        .text("lastPrice", r.lastPrice)
        .text("openPrice", r.openPrice)
        .finish();
}

std::string encodeRecord(const FundingRate &r)
{
    return ObjectWriter()
        .text("symbol", r.symbol)
        .text("lastFundingRate", r.lastFundingRate)
        .integer("nextFundingTime", r.nextFundingTime)
        .finish();
}

std::string encodeRecord(const FundingRateHistory &r)
{
    return ObjectWriter()
        .text("symbol", r.symbol)
        .text("fundingRate", r.fundingRate)
        .integer("fundingTime", r.fundingTime)
        .finish();
}

std::string encodeRecord(const OpenInterestData &r)
{
    return ObjectWriter()
        .text("openInterest", r.openInterest)
        .text("symbol", r.symbol)
        .integer("time", r.time)
        .finish();
}

std::string encodeRecord(const OpenInterestHistoryData &r)
{
    return ObjectWriter()
        .text("symbol", r.symbol)
        .text("sumOpenInterest", r.sumOpenInterest)
        .text("sumOpenInterestValue", r.sumOpenInterestValue)
        .integer("timestamp", r.timestamp)
        .finish();
}

std::string encodeRecord(const KlineData &r)
{
    return ObjectWriter()
        .integer("openTime", r.openTime)
        .text("openPrice", r.openPrice)
        .text("highPrice", r.highPrice)
        .text("lowPrice", r.lowPrice)
        .text("closePrice", r.closePrice)
        .text("volume", r.volume)
        .integer("closeTime", r.closeTime)
        .text("quoteAssetVolume", r.quoteAssetVolume)
        .integer("numberOfTrades", r.numberOfTrades)
        .text("takerBuyBaseAssetVolume", r.takerBuyBaseAssetVolume)
        .text("takerBuyQuoteAssetVolume", r.takerBuyQuoteAssetVolume)
        .text("ignore", r.ignore)
        .finish();
}
