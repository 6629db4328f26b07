#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Typed forms of the exchange's JSON replies. Decimal quantities stay exactly as the
// exchange sent them; readers convert with the strict decimal parse where they use them.
// Times are milliseconds since the Unix epoch. Fields are in the exchange's declared order.

struct TopTraderRatio
{
    std::string symbol;
    std::string longShortRatio;
    std::string longAccount;
    std::string shortAccount;
    int64_t timestamp = 0;
};

struct FuturesSymbol
{
    std::string symbol;
    std::string status;
    std::string baseAsset;
    std::string quoteAsset;
    std::string contractType;
};

struct ExchangeInfo
{
    std::vector<FuturesSymbol> symbols;
};

struct Symbol24hrStats
{
    std::string symbol;
    std::string quoteVolume;
    std::string priceChangePercent;
    std::string lastPrice;
    std::string openPrice;
};

struct FundingRate
{
    std::string symbol;
    std::string lastFundingRate;
    int64_t nextFundingTime = 0;
};

struct FundingRateHistory
{
    std::string symbol;
    std::string fundingRate;
    int64_t fundingTime = 0;
};

struct OpenInterestData
{
    std::string openInterest;
    std::string symbol;
    int64_t time = 0;
};

struct OpenInterestHistoryData
{
    std::string symbol;
    std::string sumOpenInterest;
    std::string sumOpenInterestValue;
    int64_t timestamp = 0;
};

// One candle, read by position from the exchange's array of at least 12 elements.
struct KlineData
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
    std::string ignore;
};

// Strict decoding of one whole reply body. A missing key, a null, a value of the wrong
// JSON type, an integer out of the 64-bit range or malformed JSON throws the decoding
// ApiError; one bad element fails a whole list. Keys a record does not read are stepped
// over without interpreting their values, so they may hold any well-formed JSON (numbers
// of any size included). A body from UrlSession is read in place, without a copy.
template <typename Record>
Record decodeRecord(const std::string &json);

template <typename Record>
std::vector<Record> decodeRecordList(const std::string &json);

// The JSON object of a record: keys are the field names in declared order (KlineData too).
std::string encodeRecord(const TopTraderRatio &record);
std::string encodeRecord(const FuturesSymbol &record);
std::string encodeRecord(const ExchangeInfo &record);
std::string encodeRecord(const Symbol24hrStats &record);
std::string encodeRecord(const FundingRate &record);
std::string encodeRecord(const FundingRateHistory &record);
std::string encodeRecord(const OpenInterestData &record);
std::string encodeRecord(const OpenInterestHistoryData &record);
std::string encodeRecord(const KlineData &record);
