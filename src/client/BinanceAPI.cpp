/*
 * Sends the exchange client's requests and decodes their replies. Each operation builds its URL
 * with UrlBuilder on the client's base address, passes it with its Endpoint to perform, and
 * decodes the returned body into records. perform sends through UrlSession::get, writes the
 * endpoint's console lines, and throws ApiError for an unusable address, or for a non-200 status
 * where the endpoint checks status. The base address is judged once, in the constructor. A client
 * whose address breaks BaseUrlRules keeps it but never sends, while environmentBaseURL throws
 * instead, which main uses to stop before anything starts.
 */
#include "BinanceAPI.h"

#include "ApiError.h"
#include "BaseUrlRules.h"
#include "UrlSession.h"
#include "core/ConsoleLog.h"
#include "core/Utf8.h"

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr const char *kDefaultBaseURL = "https://fapi.binance.com";
constexpr const char *kBaseURLVariable = "VANTOREL_API_BASE_URL";

// The console labels and checks of one endpoint. A null label writes no line.
struct Endpoint
{
    const char *tryLabel = nullptr;
    const char *statusLabel = nullptr;
    const char *errorBodyLabel = nullptr;
    // A set errorLabel also begins the ApiError message, which ends with the status number.
    const char *errorLabel = nullptr; // null: the status is not checked
    const char *contentLabel = nullptr;
    // 100 for the ticker and funding-rate bodies, 200 for the position-ratio and open-interest
    // histories.
    size_t contentCharacters = 0; // 0: the whole body
};

constexpr Endpoint kPositionRatio{"尝试获取多空比数据: ", "多空比API响应状态码: ", "多空比API错误响应: ",
                                  "多空比API错误: ", "多空比API响应内容: ", 0};
constexpr Endpoint kAccountRatio{"尝试获取大户账户数多空比数据: ", "大户账户数多空比API响应状态码: ",
                                 "大户账户数多空比API错误响应: ", "大户账户数多空比API错误: ",
                                 "大户账户数多空比API响应内容: ", 0};
constexpr Endpoint kTicker{"尝试获取24小时统计数据: ", "24小时统计API响应状态码: ", "API错误响应: ", "API错误: ",
                           "24小时统计API响应内容前100字符: ", 100};
constexpr Endpoint kFundingRate{"尝试获取资金费率数据: ", "资金费率API响应状态码: ", "API错误响应: ", "API错误: ",
                                "资金费率API响应内容前100字符: ", 100};
constexpr Endpoint kDailyKline{nullptr, nullptr, nullptr, "日线K线API错误: ", nullptr, 0};
constexpr Endpoint kAllTickers{nullptr, nullptr, nullptr, "API错误: ", nullptr, 0};
// With no labels at all, this endpoint's status is never checked and any reply body goes straight
// to the decoder.
constexpr Endpoint kExchangeInfo{};
constexpr Endpoint kPing{nullptr, nullptr, nullptr, "API错误: ", nullptr, 0};
constexpr Endpoint kPositionRatioHistory{"尝试获取历史持仓量多空比数据: ", "历史持仓量多空比API响应状态码: ",
                                         "历史持仓量多空比API错误响应: ", "历史持仓量多空比API错误: ",
                                         "历史持仓量多空比API响应内容前200字符: ", 200};
constexpr Endpoint kAccountRatioHistory{"尝试获取历史大户账户数多空比数据: ", "历史大户账户数多空比API响应状态码: ",
                                        "历史大户账户数多空比API错误响应: ", "历史大户账户数多空比API错误: ", nullptr,
                                        0};
constexpr Endpoint kFundingRateHistory{"尝试获取历史资金费率数据: ", "历史资金费率API响应状态码: ",
                                       "历史资金费率API错误响应: ", "历史资金费率API错误: ", nullptr, 0};
constexpr Endpoint kOpenInterest{"尝试获取持仓量数据: ", "持仓量API响应状态码: ", "持仓量API错误响应: ",
                                 "持仓量API错误: ", "持仓量API响应内容: ", 0};
constexpr Endpoint kOpenInterestHistory{"尝试获取历史持仓量数据: ", "历史持仓量API响应状态码: ",
                                        "历史持仓量API错误响应: ", "历史持仓量API错误: ",
                                        "历史持仓量API响应内容前200字符: ", 200};

// Builds "path?name=value&..." on a client's base URL with every value percent-encoded.
class UrlBuilder
{
public:
    // usable is fixed when the builder is made, from the client's own verdict, so later query
    // calls cannot change it.
    UrlBuilder(const BinanceAPI &api, const char *path) : m_url(api.baseURL() + path), m_usable(api.hasValidBaseURL()) {}
    UrlBuilder &query(const char *name, const std::string &value)
    {
        // The first parameter opens the query with '?' and each later one follows '&'; symbol then
        // limit gives "?symbol=...&limit=1".
        m_url += m_hasQuery ? '&' : '?';
        m_hasQuery = true;
        // Names are written as given and only the values are percent-encoded.
        m_url.append(name).append("=").append(percentEncodeQueryValue(value));
        return *this;
    }
    UrlBuilder &query(const char *name, int value) { return query(name, std::to_string(value)); }
    std::string str() const { return m_url; }
    // False for a client whose address breaks the rules: such a URL is never sent or logged.
    bool usable() const { return m_usable; }

private:
    std::string m_url;
    bool m_usable = false;
    bool m_hasQuery = false;
};

// The request pattern every operation follows; returns the body to decode.
std::string perform(const Endpoint &endpoint, const UrlBuilder &request)
{
    // Checked before anything is logged or sent, so an unusable address is never requested or
    // written to the console.
    if (!request.usable())
        throw ApiError::badUrl();
    const std::string url = request.str();
    if (endpoint.tryLabel)
        vantorel::logLine(endpoint.tryLabel, url);

    HttpReply reply = UrlSession::get(url);

    if (endpoint.statusLabel)
        vantorel::logLine(endpoint.statusLabel, std::to_string(reply.status));
    // An endpoint without errorLabel passes a non-200 body on to its decoder.
    if (endpoint.errorLabel && reply.status != 200) {
        if (endpoint.errorBodyLabel) {
            vantorel::logLine(endpoint.errorBodyLabel,
                              vantorel::isValidUtf8(reply.body) ? std::string_view(reply.body) : "无法解析响应");
        }
        throw ApiError::status(endpoint.errorLabel, reply.status, reply.retryAfterSeconds);
    }
    if (endpoint.contentLabel) {
        // The whole body is written from where it lies; only a cut one is copied.
        std::string cut;
        std::string_view text;
        // A body that is not valid UTF-8 leaves text empty, so only the label is written.
        if (vantorel::isValidUtf8(reply.body)) {
            if (endpoint.contentCharacters == 0) {
                text = reply.body;
            } else {
                // Only the first contentCharacters of the body, as firstCharacters counts them,
                // are copied and logged.
                cut = vantorel::firstCharacters(reply.body, endpoint.contentCharacters);
                text = cut;
            }
        }
        vantorel::logLine(endpoint.contentLabel, text);
    }
    // The reply is not used after this, so its body is moved out rather than copied.
    return std::move(reply.body);
}

// The configured address as it stands, valid or not; the exchange's own when none is set.
std::string configuredBaseURL()
{
    const char *configured = std::getenv(kBaseURLVariable);
    // An unset variable and an empty one both fall back to the exchange's own address.
    return configured && *configured ? configured : kDefaultBaseURL;
}

} // namespace

BinanceAPI::BinanceAPI() : BinanceAPI(configuredBaseURL())
{
}

BinanceAPI::BinanceAPI(std::string baseURL) : m_baseURLValid(!BaseUrlRules::problem(baseURL))
{
    // A valid address is stored without its trailing slash; an invalid one is kept unchanged, and
    // every request on it throws badUrl.
    m_baseURL = m_baseURLValid ? BaseUrlRules::normalized(baseURL) : std::move(baseURL);
}

std::string BinanceAPI::environmentBaseURL()
{
    const std::string configured = configuredBaseURL();
    // The error names the variable and the rule broken, never the address itself.
    if (const std::optional<std::string> problem = BaseUrlRules::problem(configured))
        throw std::invalid_argument(std::string(kBaseURLVariable) + " is not a usable exchange address: " + *problem + ".");
    return BaseUrlRules::normalized(configured);
}

std::optional<std::string> BinanceAPI::baseURLProblem(std::string_view url)
{
    return BaseUrlRules::problem(url);
}

bool BinanceAPI::checkConnection()
{
    try {
        // Any failure, including a rate limit or an unusable address, counts as no connection.
        ping();
        return true;
    } catch (...) {
        return false;
    }
}

void BinanceAPI::ping()
{
    perform(kPing, UrlBuilder(*this, "/fapi/v1/ping"));
}

std::vector<FuturesSymbol> BinanceAPI::fetchAllSymbols()
{
    const std::string body = perform(kExchangeInfo, UrlBuilder(*this, "/fapi/v1/exchangeInfo"));
    ExchangeInfo info = decodeRecord<ExchangeInfo>(body);
    std::vector<FuturesSymbol> trading;
    trading.reserve(info.symbols.size());
    for (FuturesSymbol &symbol : info.symbols) {
        // Only symbols that are both trading and perpetual are kept; any other status or contract
        // type is dropped.
        if (symbol.status == "TRADING" && symbol.contractType == "PERPETUAL")
            trading.push_back(std::move(symbol));
    }
    return trading;
}

static TopTraderRatio latestSample(const std::string &body)
{
    std::vector<TopTraderRatio> samples = decodeRecordList<TopTraderRatio>(body);
    // An empty list is its own noData error, not a decoding one.
    if (samples.empty())
        throw ApiError::noData();
    // The request asks for limit 1, so the front is the only sample.
    return std::move(samples.front());
}

TopTraderRatio BinanceAPI::fetchTopTraderRatio(const std::string &symbol)
{
    const UrlBuilder url = UrlBuilder(*this, "/futures/data/topLongShortPositionRatio")
                                .query("symbol", symbol)
                                .query("period", "5m")
                                .query("limit", 1);
    return latestSample(perform(kPositionRatio, url));
}

TopTraderRatio BinanceAPI::fetchTopTraderAccountRatio(const std::string &symbol)
{
    const UrlBuilder url = UrlBuilder(*this, "/futures/data/topLongShortAccountRatio")
                                .query("symbol", symbol)
                                .query("period", "5m")
                                .query("limit", 1);
    return latestSample(perform(kAccountRatio, url));
}

Symbol24hrStats BinanceAPI::fetch24hrStats(const std::string &symbol)
{
    const UrlBuilder url = UrlBuilder(*this, "/fapi/v1/ticker/24hr").query("symbol", symbol);
    return decodeRecord<Symbol24hrStats>(perform(kTicker, url));
}

FundingRate BinanceAPI::fetchFundingRate(const std::string &symbol)
{
    const UrlBuilder url = UrlBuilder(*this, "/fapi/v1/premiumIndex").query("symbol", symbol);
    return decodeRecord<FundingRate>(perform(kFundingRate, url));
}

std::vector<TopTraderRatio> BinanceAPI::fetchPositionRatioHistory(const std::string &symbol,
                                                                  const std::string &period, int limit)
{
    const UrlBuilder url = UrlBuilder(*this, "/futures/data/topLongShortPositionRatio")
                                .query("symbol", symbol)
                                .query("period", period)
                                .query("limit", limit);
    // period and limit are passed through as given; nothing here checks their range.
    return decodeRecordList<TopTraderRatio>(perform(kPositionRatioHistory, url));
}

std::vector<TopTraderRatio> BinanceAPI::fetchAccountRatioHistory(const std::string &symbol,
                                                                 const std::string &period, int limit)
{
    const UrlBuilder url = UrlBuilder(*this, "/futures/data/topLongShortAccountRatio")
                                .query("symbol", symbol)
                                .query("period", period)
                                .query("limit", limit);
    return decodeRecordList<TopTraderRatio>(perform(kAccountRatioHistory, url));
}

std::vector<FundingRateHistory> BinanceAPI::fetchFundingRateHistory(const std::string &symbol, int limit)
{
    const UrlBuilder url =
        UrlBuilder(*this, "/fapi/v1/fundingRate").query("symbol", symbol).query("limit", limit);
    return decodeRecordList<FundingRateHistory>(perform(kFundingRateHistory, url));
}

std::optional<KlineData> BinanceAPI::fetchDailyKline(const std::string &symbol)
{
    const UrlBuilder url = UrlBuilder(*this, "/fapi/v1/klines")
                                .query("symbol", symbol)
                                .query("interval", "1d")
                                .query("limit", 2);
    std::vector<KlineData> candles = decodeRecordList<KlineData>(perform(kDailyKline, url));
    // An empty reply gives none here, unlike latestSample, which throws.
    if (candles.empty())
        return std::nullopt;
    return std::move(candles.back());
}

OpenInterestData BinanceAPI::fetchOpenInterest(const std::string &symbol)
{
    const UrlBuilder url = UrlBuilder(*this, "/fapi/v1/openInterest").query("symbol", symbol);
    return decodeRecord<OpenInterestData>(perform(kOpenInterest, url));
}

std::vector<OpenInterestHistoryData> BinanceAPI::fetchOpenInterestHistory(const std::string &symbol,
                                                                          const std::string &period, int limit)
{
    const UrlBuilder url = UrlBuilder(*this, "/futures/data/openInterestHist")
                                .query("symbol", symbol)
                                .query("period", period)
                                .query("limit", limit);
    return decodeRecordList<OpenInterestHistoryData>(perform(kOpenInterestHistory, url));
}

std::vector<Symbol24hrStats> BinanceAPI::fetchAll24hrStats()
{
    // The same path without a symbol returns a list for every symbol, which is why it decodes a
    // list instead of one record.
    return decodeRecordList<Symbol24hrStats>(perform(kAllTickers, UrlBuilder(*this, "/fapi/v1/ticker/24hr")));
}

std::string BinanceAPI::klinesURL(const std::string &symbol, const std::string &interval, int limit) const
{
    // Builds the URL without sending it, so a caller can pass it to fetchKlines later.
    return UrlBuilder(*this, "/fapi/v1/klines").query("symbol", symbol).query("interval", interval).query("limit", limit).str();
}

std::vector<KlineData> BinanceAPI::fetchKlines(const std::string &url)
{
    // The URL was made elsewhere, so the client's own validity is checked here in place of a
    // builder's.
    if (!m_baseURLValid)
        throw ApiError::badUrl();
    // No console lines are written for this request.
    const HttpReply reply = UrlSession::get(url);
    // An error reply fails with its status, as every other request's does: a rate-limit
    // reply must be seen as one so callers can wait, and a refusal is no malformed body.
    if (reply.status != 200)
        throw ApiError::status("API错误: ", reply.status, reply.retryAfterSeconds);
    // The body is decoded only after a 200, so a decoding error means a 200 reply with an
    // unexpected body.
    return decodeRecordList<KlineData>(reply.body);
}
