/*
 * Decodes the exchange's JSON reply bodies into the wire records and encodes those records back
 * into JSON text. decodeRecord and decodeRecordList hand a body to decodeBody, which parses it
 * with a per-thread simdjson on-demand parser and passes the root value to a fromValue
 * specialization. That specialization walks an object with readFields, or a candle array with
 * forEachElement, and reads each field with textOf or integerOf. Every decoding failure throws
 * ApiError::decoding, with the missing-value flag set when a key, element or value is absent or
 * null. Encoding runs through ObjectWriter, which writes keys in a fixed order with escaped
 * strings.
 */
#include "WireRecords.h"

#include "ApiError.h"
#include "UrlSession.h"

#include <simdjson.h>

#include <array>
#include <bitset>
#include <cstdio>

namespace {

using simdjson::ondemand::array;
using simdjson::ondemand::object;
using simdjson::ondemand::value;

// Lets every UrlSession body pass decodeBody's padding check and be parsed in place; if the
// session's padding were smaller, the build stops here.
static_assert(UrlSession::kBodyPadding >= simdjson::SIMDJSON_PADDING, "reply bodies keep the padding the parser reads");

// Bodies up to this size leave the thread's parser buffers in place for the next reply;
// a larger one releases them, so one big reply does not hold memory for the thread's life.
constexpr size_t kKeptParserCapacity = size_t(4) * 1024 * 1024;

// `missingValue` separates an absent key, absent element or null value from a wrong type or broken
// syntax; both kinds reach the caller as the decoding ApiError.
[[noreturn]] void fail(bool missingValue, const std::string &detail)
{
    throw ApiError::decoding(missingValue, detail);
}

// Always reports as not-missing, with simdjson's own text for the error appended to the detail.
[[noreturn]] void malformed(simdjson::error_code error)
{
    fail(false, std::string("malformed JSON: ") + simdjson::error_message(error));
}

// A present, non-null value; a null counts as missing.
void requirePresent(value &item, std::string_view name)
{
    bool isNull = false;
    // A broken token at this point is reported as malformed JSON rather than as a null or a type
    // mismatch.
    if (const auto error = item.is_null().get(isNull))
        malformed(error);
    if (isNull)
        fail(true, "value of '" + std::string(name) + "' is null");
}

std::string textOf(value item, std::string_view name)
{
    requirePresent(item, name);
    std::string_view text;
    // The exchange's prices and ratios are read only as JSON strings: "lastPrice":"42.1" passes,
    // while "lastPrice":42.1 fails as not a string.
    if (item.get_string().get(text) != simdjson::SUCCESS)
        fail(false, "value of '" + std::string(name) + "' is not a string");
    return std::string(text);
}

int64_t integerOf(value item, std::string_view name)
{
    requirePresent(item, name);
    // Only a whole number written without fraction or exponent within the signed 64-bit range.
    int64_t number = 0;
    // For example, 1700000000000 passes, while 1.7e12, 1700000000000.0 and "1700000000000" all
    // fail.
    if (item.get_int64().get(number) != simdjson::SUCCESS)
        fail(false, "value of '" + std::string(name) + "' is not a 64-bit integer");
    return number;
}

// Walks one JSON object once. The first occurrence of each of `keys` is handed to
// read(index, value); every other key's value is stepped over without being interpreted,
// so a key this program does not read can hold anything well-formed. A missing key fails.
template <size_t N, typename Read>
void readFields(value item, const char *what, const std::array<std::string_view, N> &keys, Read &&read)
{
    object fields;
    if (item.get_object().get(fields) != simdjson::SUCCESS)
        fail(false, std::string("expected an object for ") + what);
    // Marks keys already taken, so for a repeated key only the first occurrence is read:
    // {"symbol":"A","symbol":"B"} yields "A" and the second value is stepped over.
    std::bitset<N> seen;
    for (auto field : fields) {
        std::string_view key;
        // Keys are compared after unescaping, so a key written with escape sequences still matches
        // its plain spelling.
        if (const auto error = field.unescaped_key().get(key))
            malformed(error);
        for (size_t i = 0; i < N; ++i) {
            if (!seen[i] && key == keys[i]) {
                seen[i] = true;
                value fieldValue;
                // The value is fetched only for a matched key; values of other keys are never
                // interpreted.
                if (const auto error = field.value().get(fieldValue))
                    malformed(error);
                read(i, fieldValue);
                break;
            }
        }
    }
    // Runs after the whole object is walked, so the error names the first missing key in `keys`
    // order, not in reply order.
    for (size_t i = 0; i < N; ++i) {
        if (!seen[i])
            fail(true, "key '" + std::string(keys[i]) + "' not found");
    }
}

// Calls each(value) for every element of a JSON array.
template <typename Each>
void forEachElement(value item, const char *what, Each &&each)
{
    array elements;
    if (item.get_array().get(elements) != simdjson::SUCCESS)
        fail(false, std::string("expected an array for ") + what);
    for (auto element : elements) {
        value elementValue;
        // An error while stepping through the array, such as a truncated body, fails as malformed
        // JSON.
        if (const auto error = element.get(elementValue))
            malformed(error);
        each(elementValue);
    }
}

// Declared only; each record type decoded below has its own specialization, and any other type has
// no definition.
template <typename Record>
Record fromValue(value item);

template <>
TopTraderRatio fromValue(value item)
{
    // The case numbers in the switch follow this key order, so reordering kKeys means renumbering
    // the cases; the default branch takes index 4.
    static constexpr std::array<std::string_view, 5> kKeys{"symbol", "longShortRatio", "longAccount", "shortAccount",
                                                           "timestamp"};
    TopTraderRatio r;
    readFields(item, "TopTraderRatio", kKeys, [&](size_t i, value v) {
        switch (i) {
        case 0: r.symbol = textOf(v, kKeys[i]); break;
        case 1: r.longShortRatio = textOf(v, kKeys[i]); break;
        case 2: r.longAccount = textOf(v, kKeys[i]); break;
        case 3: r.shortAccount = textOf(v, kKeys[i]); break;
        default: r.timestamp = integerOf(v, kKeys[i]); break;
        }
    });
    return r;
}

template <>
FuturesSymbol fromValue(value item)
{
    static constexpr std::array<std::string_view, 5> kKeys{"symbol", "status", "baseAsset", "quoteAsset",
                                                           "contractType"};
    FuturesSymbol r;
    // Pointers parallel kKeys by index, so the key at position i writes to targets[i].
    std::string *const targets[] = {&r.symbol, &r.status, &r.baseAsset, &r.quoteAsset, &r.contractType};
    readFields(item, "FuturesSymbol", kKeys, [&](size_t i, value v) { *targets[i] = textOf(v, kKeys[i]); });
    return r;
}

template <>
ExchangeInfo fromValue(value item)
{
    static constexpr std::array<std::string_view, 1> kKeys{"symbols"};
    ExchangeInfo r;
    readFields(item, "ExchangeInfo", kKeys, [&](size_t, value symbols) {
        // A null "symbols" fails as missing. Each entry must carry all five FuturesSymbol keys, so
        // a single incomplete contract fails the whole reply.
        requirePresent(symbols, kKeys[0]);
        forEachElement(symbols, "symbols", [&](value entry) { r.symbols.push_back(fromValue<FuturesSymbol>(entry)); });
    });
    return r;
}

template <>
Symbol24hrStats fromValue(value item)
{
    // Every one of these five values must be a JSON string, including the volume and price fields.
    static constexpr std::array<std::string_view, 5> kKeys{"symbol", "quoteVolume", "priceChangePercent", "lastPrice",
                                                           "openPrice"};
    Symbol24hrStats r;
    std::string *const targets[] = {&r.symbol, &r.quoteVolume, &r.priceChangePercent, &r.lastPrice, &r.openPrice};
    readFields(item, "Symbol24hrStats", kKeys, [&](size_t i, value v) { *targets[i] = textOf(v, kKeys[i]); });
    return r;
}

template <>
FundingRate fromValue(value item)
{
    // nextFundingTime is the only integer here; the rate stays text exactly as the exchange wrote
    // it.
    static constexpr std::array<std::string_view, 3> kKeys{"symbol", "lastFundingRate", "nextFundingTime"};
    FundingRate r;
    readFields(item, "FundingRate", kKeys, [&](size_t i, value v) {
        switch (i) {
        case 0: r.symbol = textOf(v, kKeys[i]); break;
        case 1: r.lastFundingRate = textOf(v, kKeys[i]); break;
        default: r.nextFundingTime = integerOf(v, kKeys[i]); break;
        }
    });
    return r;
}

template <>
FundingRateHistory fromValue(value item)
{
    static constexpr std::array<std::string_view, 3> kKeys{"symbol", "fundingRate", "fundingTime"};
    FundingRateHistory r;
    readFields(item, "FundingRateHistory", kKeys, [&](size_t i, value v) {
        switch (i) {
        case 0: r.symbol = textOf(v, kKeys[i]); break;
        case 1: r.fundingRate = textOf(v, kKeys[i]); break;
        default: r.fundingTime = integerOf(v, kKeys[i]); break;
        }
    });
    return r;
}

template <>
OpenInterestData fromValue(value item)
{
    // The order differs from the other records (openInterest first), and the switch cases follow
    // this order.
    static constexpr std::array<std::string_view, 3> kKeys{"openInterest", "symbol", "time"};
    OpenInterestData r;
    readFields(item, "OpenInterestData", kKeys, [&](size_t i, value v) {
        switch (i) {
        case 0: r.openInterest = textOf(v, kKeys[i]); break;
        case 1: r.symbol = textOf(v, kKeys[i]); break;
        default: r.time = integerOf(v, kKeys[i]); break;
        }
    });
    return r;
}

template <>
OpenInterestHistoryData fromValue(value item)
{
    static constexpr std::array<std::string_view, 4> kKeys{"symbol", "sumOpenInterest", "sumOpenInterestValue",
                                                           "timestamp"};
    OpenInterestHistoryData r;
    readFields(item, "OpenInterestHistoryData", kKeys, [&](size_t i, value v) {
        switch (i) {
        case 0: r.symbol = textOf(v, kKeys[i]); break;
        case 1: r.sumOpenInterest = textOf(v, kKeys[i]); break;
        case 2: r.sumOpenInterestValue = textOf(v, kKeys[i]); break;
        default: r.timestamp = integerOf(v, kKeys[i]); break;
        }
    });
    return r;
}

template <>
KlineData fromValue(value item)
{
    // A candle is a positional array, not an object; these names serve only in error details and
    // as encodeRecord's keys.
    static constexpr std::string_view kNames[12] = {"openTime", "openPrice", "highPrice", "lowPrice",
                                                    "closePrice", "volume", "closeTime", "quoteAssetVolume",
                                                    "numberOfTrades", "takerBuyBaseAssetVolume",
                                                    "takerBuyQuoteAssetVolume", "ignore"};
    KlineData r;
    // Exactly one of texts[i] and integers[i] is non-null for each position: position 0 (openTime)
    // is an integer, position 1 (openPrice) is text and position 8 (numberOfTrades) is an integer.
    std::string *const texts[12] = {nullptr, &r.openPrice, &r.highPrice, &r.lowPrice, &r.closePrice, &r.volume,
                                    nullptr, &r.quoteAssetVolume, nullptr, &r.takerBuyBaseAssetVolume,
                                    &r.takerBuyQuoteAssetVolume, &r.ignore};
    int64_t *const integers[12] = {&r.openTime, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &r.closeTime, nullptr, &r.numberOfTrades, nullptr, nullptr, nullptr};
    size_t count = 0;
    forEachElement(item, "KlineData", [&](value element) {
        // Elements after the twelfth are stepped over unread.
        if (count < 12) {
            if (texts[count])
                *texts[count] = textOf(element, kNames[count]);
            else
                *integers[count] = integerOf(element, kNames[count]);
        }
        ++count;
    });
    // A candle with 11 elements fails as missing with "candle has 11 elements, 12 needed"; a
    // candle with 13 elements is accepted.
    if (count < 12)
        fail(true, "candle has " + std::to_string(count) + " elements, 12 needed");
    return r;
}

// A parser keeps its buffers between calls; one per thread keeps concurrent decoding safe.
simdjson::ondemand::parser &threadParser()
{
    // The parser is reused for every body decoded on this thread, and no other thread ever touches
    // it.
    thread_local simdjson::ondemand::parser parser;
    return parser;
}

// Decodes the one JSON value of a whole body with `read` and checks nothing follows it. The
// body is read in place when its buffer has the parser's padding after the end (every reply
// from UrlSession has); anything else is copied once into a padded buffer.
template <typename Read>
auto decodeBody(const std::string &json, Read &&read)
{
    simdjson::ondemand::parser &parser = threadParser();
    // The destructor runs on every exit, throws included. It is declared before the copy and the
    // document, so it runs after both are gone and nothing still points into the parser's buffers.
    // A 5 MB body replaces the parser with a fresh one; a 1 MB body keeps its buffers.
    struct ReleaseLargeBuffers
    {
        simdjson::ondemand::parser &parser;
        size_t size;
        ~ReleaseLargeBuffers()
        {
            if (size > kKeptParserCapacity)
                parser = simdjson::ondemand::parser();
        }
    } release{parser, json.size()};

    simdjson::padded_string copy;
    simdjson::ondemand::document document;
    // For example, a 1000-byte body with capacity 1064 is read in place, while one with capacity
    // 1010 is copied first.
    const bool padded = json.capacity() >= json.size() + simdjson::SIMDJSON_PADDING;
    if (!padded)
        copy = simdjson::padded_string(json);
    const auto error = padded ? parser.iterate(json.data(), json.size(), json.capacity()).get(document)
                              : parser.iterate(copy).get(document);
    if (error)
        malformed(error);
    value root;
    // A scalar root such as 42 or "x" gets a plain type error; any other failure here is malformed
    // JSON.
    if (const auto rootError = document.get_value().get(root)) {
        if (rootError == simdjson::SCALAR_DOCUMENT_AS_VALUE)
            fail(false, "expected an object or an array");
        malformed(rootError);
    }
    auto result = read(root);
    const char *after = nullptr;
    // `read` consumes the whole root value, so a location is still available only when input
    // remains: "{}x" or "[1] [2]" fails here.
    if (document.current_location().get(after) == simdjson::SUCCESS)
        fail(false, "malformed JSON: content after the value");
    return result;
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
    // The text is inserted unchecked, so the caller must pass complete JSON.
    ObjectWriter &raw(std::string_view key, std::string_view json)
    {
        appendKey(key);
        m_out += json;
        return *this;
    }
    // Moves the buffer out, so each writer builds one object.
    std::string finish()
    {
        m_out.push_back('}');
        return std::move(m_out);
    }

private:
    void appendKey(std::string_view key)
    {
        // A size over 1 means a member follows the opening brace, so each key except the first is
        // preceded by a comma.
        if (m_out.size() > 1)
            m_out.push_back(',');
        appendString(m_out, key);
        m_out.push_back(':');
    }
    std::string m_out = "{";
};

} // namespace

template <typename Record>
Record decodeRecord(const std::string &json)
{
    return decodeBody(json, [](value root) { return fromValue<Record>(root); });
}

// The root must be an array; an empty array yields an empty vector, and one bad element fails the
// whole list.
template <typename Record>
std::vector<Record> decodeRecordList(const std::string &json)
{
    return decodeBody(json, [](value root) {
        std::vector<Record> records;
        forEachElement(root, "the list", [&](value entry) { records.push_back(fromValue<Record>(entry)); });
        return records;
    });
}

// The templates are defined only in this file; these explicit instantiations let other files link
// against the decoders for the listed record types.
#define VANTOREL_DECODER(Record)                                                                                  \
    template Record decodeRecord<Record>(const std::string &);                                                     \
    template std::vector<Record> decodeRecordList<Record>(const std::string &);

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
    // Keys are spelled as the decoder's kKeys, so decodeRecord<TopTraderRatio> reads this output
    // back.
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
    // Uses the same comma rule as ObjectWriter; no symbols gives {"symbols":[]}.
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
    // Writes the candle as an object keyed by the kNames spellings, whereas fromValue<KlineData>
    // reads a positional array.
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
