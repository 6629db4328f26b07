#include "client/ApiError.h"
#include "client/WireRecords.h"

#include <gtest/gtest.h>

namespace {

const char *kTicker = R"({"symbol":"BTCUSDT","priceChange":"-94.99","priceChangePercent":"-0.095","weightedAvgPrice":"0.29628482",
"lastPrice":"4.00000200","lastQty":"200.00000000","openPrice":"99.00000000","highPrice":"100.00000000",
"quoteVolume":"15.30000000","count":76,"openTime":1499783499040})";

const char *kCandle = R"([1499040000000,"0.01634790","0.80000000","0.01575800","0.01577100","148976.11427815",1499644799999,"2434.19055334",308,"1756.87402397","28.46694368","0"])";

template <typename Record>
bool decodesAsOne(const std::string &json)
{
    try {
        decodeRecord<Record>(json);
        return true;
    } catch (const ApiError &error) {
        EXPECT_EQ(error.domain(), ApiError::kDecodingDomain);
        return false;
    }
}

template <typename Record>
bool decodesAsList(const std::string &json)
{
    try {
        decodeRecordList<Record>(json);
        return true;
    } catch (const ApiError &error) {
        EXPECT_EQ(error.domain(), ApiError::kDecodingDomain);
        return false;
    }
}

std::string candleWith(const std::string &replacedFirst, const std::string &by)
{
    std::string candle = kCandle;
    candle.replace(candle.find(replacedFirst), replacedFirst.size(), by);
    return candle;
}

} // namespace

TEST(WireRecords, keepsDecimalTextsExactlyAsSentAndIgnoresExtraKeys)
{
    const Symbol24hrStats stats = decodeRecord<Symbol24hrStats>(kTicker);
    EXPECT_EQ(stats.symbol, "BTCUSDT");
    EXPECT_EQ(stats.quoteVolume, "15.30000000");
    EXPECT_EQ(stats.priceChangePercent, "-0.095");
    EXPECT_EQ(stats.lastPrice, "4.00000200");
    EXPECT_EQ(stats.openPrice, "99.00000000");

    const KlineData candle = decodeRecord<KlineData>(kCandle);
    EXPECT_EQ(candle.openTime, 1499040000000);
    EXPECT_EQ(candle.openPrice, "0.01634790");
    EXPECT_EQ(candle.closePrice, "0.01577100");
    EXPECT_EQ(candle.volume, "148976.11427815");
    EXPECT_EQ(candle.closeTime, 1499644799999);
    EXPECT_EQ(candle.numberOfTrades, 308);
    EXPECT_EQ(candle.takerBuyQuoteAssetVolume, "28.46694368");
    EXPECT_EQ(candle.ignore, "0");
}

TEST(WireRecords, rejectsEveryBreachOfTheKeyedFormat)
{
    struct Case
    {
        const char *name;
        std::string json;
        bool decodes;
    };
    const std::string ticker = kTicker;
    auto replaced = [&](const std::string &what, const std::string &by) {
        std::string json = ticker;
        json.replace(json.find(what), what.size(), by);
        return json;
    };
    const Case cases[] = {
        {"as sent", ticker, true},
        {"keys in another order", R"({"openPrice":"1","lastPrice":"2","priceChangePercent":"3","quoteVolume":"4","symbol":"X"})", true},
        {"lastPrice is a number", replaced(R"("lastPrice":"4.00000200")", R"("lastPrice":4.000002)"), false},
        {"quoteVolume is null", replaced(R"("quoteVolume":"15.30000000")", R"("quoteVolume":null)"), false},
        {"symbol missing", replaced(R"("symbol":"BTCUSDT",)", ""), false},
        {"key differs in case", replaced(R"("openPrice")", R"("OpenPrice")"), false},
        {"not an object", R"(["BTCUSDT"])", false},
        {"truncated", ticker.substr(0, ticker.size() / 2), false},
        {"empty body", "", false},
        {"trailing garbage", ticker + "}", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodesAsOne<Symbol24hrStats>(c.json), c.decodes);
    }
}

TEST(WireRecords, acceptsOnlyWholeNumbersInRangeForIntegerFields)
{
    struct Case
    {
        const char *value;
        bool decodes;
    };
    const Case cases[] = {
        {"1700000000000", true},
        {"-5", true},
        {"9223372036854775807", true},
        {"9223372036854775808", false},
        {"\"1700000000000\"", false},
        {"1.5", false},
        {"1e3", false},
        {"null", false},
        {"true", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const std::string json =
            std::string(R"({"symbol":"BTCUSDT","lastFundingRate":"-0.00100000","nextFundingTime":)") + c.value + "}";
        EXPECT_EQ(decodesAsOne<FundingRate>(json), c.decodes);
    }
}

TEST(WireRecords, readsCandlesByPositionStrictly)
{
    std::string elevenElements = kCandle;
    elevenElements.replace(elevenElements.rfind(",\"0\"]"), 5, "]");
    std::string thirteenElements = kCandle;
    thirteenElements.replace(thirteenElements.rfind(']'), 1, ",{\"anything\":[1,2]}]");
    const struct
    {
        const char *name;
        std::string json;
        bool decodes;
    } cases[] = {
        {"12 elements", kCandle, true},
        {"13 elements, the last ignored", thirteenElements, true},
        {"11 elements", elevenElements, false},
        {"trade count as a digit string", candleWith(",308,", ",\"308\","), false},
        {"open time as a digit string", candleWith("1499040000000", "\"1499040000000\""), false},
        {"close price as a number", candleWith("\"0.01577100\"", "0.015771"), false},
        {"ignore is null", candleWith(",\"0\"]", ",null]"), false},
        {"an object, not an array", R"({"openTime":1})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodesAsOne<KlineData>(c.json), c.decodes);
    }
}

TEST(WireRecords, oneBadElementFailsTheWholeList)
{
    const std::string good = R"({"symbol":"BTCUSDT","status":"TRADING","baseAsset":"BTC","quoteAsset":"USDT","contractType":"PERPETUAL","filters":[]})";
    const std::string lacksType = R"({"symbol":"ETHUSDT","status":"TRADING","baseAsset":"ETH","quoteAsset":"USDT"})";
    EXPECT_EQ(decodeRecord<ExchangeInfo>(R"({"timezone":"UTC","symbols":[)" + good + "," + good + "]}").symbols.size(), 2u);
    EXPECT_FALSE(decodesAsOne<ExchangeInfo>(R"({"symbols":[)" + good + "," + lacksType + "]}"));
    EXPECT_FALSE(decodesAsOne<ExchangeInfo>(R"({"code":-1003,"msg":"Too many requests"})"));

    EXPECT_TRUE(decodesAsList<KlineData>(std::string("[") + kCandle + "," + kCandle + "]"));
    EXPECT_FALSE(decodesAsList<KlineData>(std::string("[") + kCandle + "," + candleWith(",308,", ",\"308\",") + "]"));
    EXPECT_FALSE(decodesAsList<KlineData>(R"({"code":-1121,"msg":"Invalid symbol."})"));
}

TEST(WireRecords, anEmptyArrayIsAnEmptyList)
{
    EXPECT_TRUE(decodeRecordList<TopTraderRatio>("[]").empty());
    EXPECT_TRUE(decodeRecordList<Symbol24hrStats>(" [ ] ").empty());
    EXPECT_TRUE(decodeRecordList<FundingRateHistory>("[]").empty());
    EXPECT_TRUE(decodeRecordList<OpenInterestHistoryData>("[]").empty());
    EXPECT_TRUE(decodeRecordList<KlineData>("[]").empty());
    EXPECT_TRUE(decodeRecord<ExchangeInfo>(R"({"symbols":[]})").symbols.empty());
}

TEST(WireRecords, encodesKeysInDeclaredOrder)
{
    const OpenInterestData interest = decodeRecord<OpenInterestData>(R"({"symbol":"BTCUSDT","time":1589437530011,"openInterest":"10659.509"})");
    EXPECT_EQ(encodeRecord(interest), R"({"openInterest":"10659.509","symbol":"BTCUSDT","time":1589437530011})");

    EXPECT_EQ(encodeRecord(decodeRecord<KlineData>(kCandle)),
              R"({"openTime":1499040000000,"openPrice":"0.01634790","highPrice":"0.80000000","lowPrice":"0.01575800",)"
              R"("closePrice":"0.01577100","volume":"148976.11427815","closeTime":1499644799999,)"
              R"("quoteAssetVolume":"2434.19055334","numberOfTrades":308,"takerBuyBaseAssetVolume":"1756.87402397",)"
              R"("takerBuyQuoteAssetVolume":"28.46694368","ignore":"0"})");

    // Encoded keyed records decode back to the same texts, escapes included.
    const std::string ratioJson = R"({"symbol":"A\"B\\C\n","longShortRatio":"0.9000","longAccount":"0.4737","shortAccount":"0.5263","timestamp":-1})";
    const TopTraderRatio ratio = decodeRecord<TopTraderRatio>(ratioJson);
    EXPECT_EQ(ratio.symbol, "A\"B\\C\n");
    EXPECT_EQ(encodeRecord(ratio), ratioJson);
    EXPECT_EQ(encodeRecord(decodeRecord<ExchangeInfo>(R"({"symbols":[]})")), R"({"symbols":[]})");
}

TEST(WireRecords, keysThatAreNotReadMayHoldAnyWellFormedValue)
{
    const std::string funding = R"("symbol":"BTCUSDT","lastFundingRate":"-0.00100000","nextFundingTime":1700000000000)";
    const struct
    {
        const char *name;
        std::string unread;
    } cases[] = {
        {"number past double range", "1e400"},
        {"negative exponent far past range", "-1e-99999"},
        {"30-digit integer", "123456789012345678901234567890"},
        {"integer past 64 bits, negative", "-99999999999999999999"},
        {"deep nesting", std::string(500, '[') + std::string(500, ']')},
        {"object of huge numbers", R"({"a":1e400,"b":[123456789012345678901234567890,{"c":-1e400}]})"},
        {"escaped texts", R"("\u00e9\ud83d\ude00\n\"")"},
        {"literals", "[true,false,null]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = "{\"extra\":" + c.unread + "," + funding + "}";
        const std::string after = "{" + funding + ",\"extra\":" + c.unread + "}";
        EXPECT_EQ(decodeRecord<FundingRate>(before).nextFundingTime, 1700000000000);
        EXPECT_EQ(decodeRecord<FundingRate>(after).lastFundingRate, "-0.00100000");
        std::string candle = kCandle;
        candle.insert(candle.size() - 1, "," + c.unread);
        EXPECT_EQ(decodeRecord<KlineData>(candle).numberOfTrades, 308) << "elements after the twelfth are not read";
    }
    // A key that is read keeps its strict rules.
    EXPECT_FALSE(decodesAsOne<FundingRate>(R"({"symbol":"BTCUSDT","lastFundingRate":"-0.001","nextFundingTime":1e400})"));
    EXPECT_FALSE(decodesAsOne<FundingRate>(
        R"({"symbol":"BTCUSDT","lastFundingRate":"-0.001","nextFundingTime":123456789012345678901234567890})"));
    // Stepping over an unread value counts brackets without recursing, however deep.
    EXPECT_TRUE(decodesAsOne<FundingRate>("{\"extra\":" + std::string(100000, '[') + std::string(100000, ']') + "," +
                                          funding + "}"));
    EXPECT_FALSE(decodesAsOne<FundingRate>("{\"extra\":" + std::string(100000, '[') + "," + funding + "}"));
}

TEST(WireRecords, aKeyGivenTwiceIsReadFromItsFirstOccurrence)
{
    const FundingRate rate = decodeRecord<FundingRate>(
        R"({"symbol":"A","symbol":"B","lastFundingRate":"0.1","nextFundingTime":1,"nextFundingTime":"late"})");
    EXPECT_EQ(rate.symbol, "A");
    EXPECT_EQ(rate.nextFundingTime, 1);
    // Keys match once their escapes are resolved.
    EXPECT_EQ(decodeRecord<FundingRate>(R"({"\u0073ymbol":"C","lastFundingRate":"0.1","nextFundingTime":2})").symbol, "C");
}
