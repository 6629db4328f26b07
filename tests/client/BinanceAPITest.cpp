#include "ClientTestEnvironment.h"

#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"

#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

const std::string kTickerBody =
    R"({"symbol":"BTCUSDT","priceChange":"120.10","priceChangePercent":"0.275","lastPrice":"43750.10","openPrice":"43630.00","quoteVolume":"12873456789.55","count":1})";
const std::string kFundingBody =
    R"({"symbol":"BTCUSDT","markPrice":"43751.2","lastFundingRate":"0.00010000","nextFundingTime":1700006400000})";
const std::string kRatioBody =
    R"([{"symbol":"BTCUSDT","longShortRatio":"0.9231","longAccount":"0.4800","shortAccount":"0.5200","timestamp":1700000000000}])";
const std::string kCandle =
    R"([1700000000000,"1.0","2.0","0.5","1.5","100.0",1700086399999,"150.0",42,"50.0","75.0","0"])";

class BinanceAPITest : public ::testing::Test
{
protected:
    void SetUp() override { testServer().reset(); }
    void TearDown() override { testServer().reset(); }

    static void reply(const std::string &path, int status, const std::string &body,
                      std::vector<std::pair<std::string, std::string>> headers = {})
    {
        TestServer::Reply r;
        r.status = status;
        r.body = body;
        r.headers = std::move(headers);
        testServer().setReply(path, r);
    }
    static std::string url(const std::string &target) { return testServer().baseURL() + target; }

    // Runs a call expected to throw; gives the error and the console lines.
    static std::pair<ApiError, Lines> failure(const std::function<void()> &call)
    {
        ApiError caught("", 0, "");
        bool threw = false;
        const Lines lines = consoleLinesOf([&] {
            try {
                call();
            } catch (const ApiError &error) {
                caught = error;
                threw = true;
            }
        });
        EXPECT_TRUE(threw) << "the call did not fail";
        return {caught, lines};
    }

    BinanceAPI api{testServer().baseURL()};
};

TEST_F(BinanceAPITest, baseUrlHasNoTrailingSlash)
{
    EXPECT_EQ(BinanceAPI(testServer().baseURL() + "/").baseURL(), testServer().baseURL());
}

TEST(BinanceAPIAddress, acceptsOnlySchemeHostAndPort)
{
    const struct
    {
        const char *url;
        const char *problem; // a word of the description; null: usable
    } cases[] = {
        {"https://fapi.binance.com", nullptr},
        {"https://fapi.binance.com/", nullptr},
        {"https://FAPI.binance.com:443", nullptr},
        {"https://[2001:db8::1]:8443", nullptr},
        {"http://127.0.0.1:8080", nullptr},
        {"http://127.200.3.4/", nullptr},
        {"http://localhost:1234", nullptr},
        {"http://[::1]:8080", nullptr},
        {"", "empty"},
        {"fapi.binance.com", "https://"},
        {"ftp://fapi.binance.com", "https://"},
        {"HTTPS://fapi.binance.com", "https://"},
        {" https://fapi.binance.com", "https://"},
        {"https://", "host is missing"},
        {"https://:443", "host is missing"},
        {"https://fapi.binance.com//", "path"},
        {"https://fapi.binance.com/fapi", "path"},
        {"https://fapi.binance.com?x=1", "query"},
        {"https://fapi.binance.com/?x=1", "query"},
        {"https://fapi.binance.com#", "fragment"},
        {"https://user:secret@fapi.binance.com", "user info"},
        {"https://user@fapi.binance.com", "user info"},
        {"https://fapi.binance.com:", "port"},
        {"https://fapi.binance.com:0", "port"},
        {"https://fapi.binance.com:65536", "port"},
        {"https://fapi.binance.com:44a", "port"},
        {"https://fapi.binance.com ", "host"},
        {"https://fapi..binance.com", "host"},
        {"https://[::1", "host"},
        {"https://[::g]", "host"},
        {"http://fapi.binance.com", "loopback"},
        {"http://10.0.0.1", "loopback"},
        {"http://127.0.0.1.example.com", "loopback"},
        {"http://127.1", "written out plainly"},
        {"http://[::2]", "loopback"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<std::string> problem = BinanceAPI::baseURLProblem(c.url);
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        EXPECT_EQ(problem->find("secret"), std::string::npos);
    }
}

TEST(BinanceAPIAddress, aClientWithABadAddressSendsAndLogsNothing)
{
    testServer().reset();
    const std::string port = std::to_string(testServer().port());
    for (const std::string &bad : {"http://user:secret@127.0.0.1:" + port, testServer().baseURL() + "/fapi",
                                   std::string("not an address")}) {
        SCOPED_TRACE(bad);
        BinanceAPI api(bad);
        EXPECT_FALSE(api.hasValidBaseURL());
        bool connected = true;
        const Lines lines = consoleLinesOf([&] {
            connected = api.checkConnection();
            const std::function<void()> calls[] = {[&] { api.fetch24hrStats("BTCUSDT"); },
                                                   [&] { api.fetchAllSymbols(); },
                                                   [&] { api.fetchTopTraderRatio("BTCUSDT"); },
                                                   [&] { api.fetchKlines(api.klinesURL("BTCUSDT", "4h", 100)); }};
            for (const auto &call : calls) {
                try {
                    call();
                    ADD_FAILURE() << "the request was made";
                } catch (const ApiError &error) {
                    EXPECT_EQ(error.code(), ApiError::kBadUrlCode);
                    EXPECT_EQ(error.message(), "The URL is not valid.");
                }
            }
        });
        EXPECT_FALSE(connected);
        EXPECT_TRUE(lines.empty());
    }
    EXPECT_TRUE(testServer().targets().empty()) << "nothing may be sent";
}

TEST(BinanceAPIAddress, environmentAddressIsCheckedAndNeverReplaced)
{
    struct Restore
    {
        ~Restore() { unsetenv("VANTOREL_API_BASE_URL"); }
    } restore;

    setenv("VANTOREL_API_BASE_URL", "https://user:secret@example.com/", 1);
    try {
        BinanceAPI::environmentBaseURL();
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("VANTOREL_API_BASE_URL"), std::string::npos) << message;
        EXPECT_NE(message.find("user info"), std::string::npos) << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    }
    // A client made from the variable keeps the bad address rather than the exchange's own.
    const BinanceAPI fromEnvironment;
    EXPECT_FALSE(fromEnvironment.hasValidBaseURL());
    EXPECT_EQ(fromEnvironment.baseURL().find("binance"), std::string::npos);

    setenv("VANTOREL_API_BASE_URL", "http://localhost:8080/", 1);
    EXPECT_EQ(BinanceAPI::environmentBaseURL(), "http://localhost:8080");
    unsetenv("VANTOREL_API_BASE_URL");
    EXPECT_EQ(BinanceAPI::environmentBaseURL(), "https://fapi.binance.com");
}

TEST_F(BinanceAPITest, writesEachOperationsLinesOnSuccess)
{
    const std::string longBody = R"([{"symbol":"BTCUSDT","sumOpenInterest":"1.0","sumOpenInterestValue":"2.0","timestamp":1}])" +
                                 std::string(300, ' ');
    reply("/fapi/v1/ticker/24hr", 200, kTickerBody);
    reply("/fapi/v1/premiumIndex", 200, kFundingBody);
    reply("/futures/data/topLongShortPositionRatio", 200, kRatioBody);
    reply("/futures/data/topLongShortAccountRatio", 200, kRatioBody);
    reply("/fapi/v1/fundingRate", 200, R"([{"symbol":"BTCUSDT","fundingRate":"-0.0001","fundingTime":1}])");
    reply("/fapi/v1/openInterest", 200, R"({"openInterest":"10659.509","symbol":"BTCUSDT","time":1589437530011})");
    reply("/futures/data/openInterestHist", 200, longBody);
    reply("/fapi/v1/klines", 200, "[" + kCandle + "]");

    struct Case
    {
        const char *name;
        std::function<void()> call;
        Lines expected;
    };
    const Case cases[] = {
        {"fetch24hrStats", [&] { EXPECT_EQ(api.fetch24hrStats("BTCUSDT").lastPrice, "43750.10"); },
         {"尝试获取24小时统计数据: " + url("/fapi/v1/ticker/24hr?symbol=BTCUSDT"), "24小时统计API响应状态码: 200",
          "24小时统计API响应内容前100字符: " + kTickerBody.substr(0, 100)}},
        {"fetchFundingRate", [&] { EXPECT_EQ(api.fetchFundingRate("BTCUSDT").nextFundingTime, 1700006400000); },
         {"尝试获取资金费率数据: " + url("/fapi/v1/premiumIndex?symbol=BTCUSDT"), "资金费率API响应状态码: 200",
          "资金费率API响应内容前100字符: " + kFundingBody.substr(0, 100)}},
        {"fetchTopTraderRatio", [&] { EXPECT_EQ(api.fetchTopTraderRatio("BTCUSDT").longShortRatio, "0.9231"); },
         {"尝试获取多空比数据: " + url("/futures/data/topLongShortPositionRatio?symbol=BTCUSDT&period=5m&limit=1"),
          "多空比API响应状态码: 200", "多空比API响应内容: " + kRatioBody}},
        {"fetchTopTraderAccountRatio", [&] { EXPECT_EQ(api.fetchTopTraderAccountRatio("BTCUSDT").shortAccount, "0.5200"); },
         {"尝试获取大户账户数多空比数据: " + url("/futures/data/topLongShortAccountRatio?symbol=BTCUSDT&period=5m&limit=1"),
          "大户账户数多空比API响应状态码: 200", "大户账户数多空比API响应内容: " + kRatioBody}},
        {"fetchPositionRatioHistory", [&] { EXPECT_EQ(api.fetchPositionRatioHistory("BTCUSDT", "4h", 200).size(), 1u); },
         {"尝试获取历史持仓量多空比数据: " + url("/futures/data/topLongShortPositionRatio?symbol=BTCUSDT&period=4h&limit=200"),
          "历史持仓量多空比API响应状态码: 200", "历史持仓量多空比API响应内容前200字符: " + kRatioBody}},
        {"fetchAccountRatioHistory", [&] { EXPECT_EQ(api.fetchAccountRatioHistory("BTCUSDT").size(), 1u); },
         {"尝试获取历史大户账户数多空比数据: " + url("/futures/data/topLongShortAccountRatio?symbol=BTCUSDT&period=1h&limit=24"),
          "历史大户账户数多空比API响应状态码: 200"}},
        {"fetchFundingRateHistory", [&] { EXPECT_EQ(api.fetchFundingRateHistory("BTCUSDT").at(0).fundingRate, "-0.0001"); },
         {"尝试获取历史资金费率数据: " + url("/fapi/v1/fundingRate?symbol=BTCUSDT&limit=100"), "历史资金费率API响应状态码: 200"}},
        {"fetchOpenInterest", [&] { EXPECT_EQ(api.fetchOpenInterest("BTCUSDT").openInterest, "10659.509"); },
         {"尝试获取持仓量数据: " + url("/fapi/v1/openInterest?symbol=BTCUSDT"), "持仓量API响应状态码: 200",
          R"(持仓量API响应内容: {"openInterest":"10659.509","symbol":"BTCUSDT","time":1589437530011})"}},
        {"fetchOpenInterestHistory", [&] { EXPECT_EQ(api.fetchOpenInterestHistory("BTCUSDT", "15m", 200).size(), 1u); },
         {"尝试获取历史持仓量数据: " + url("/futures/data/openInterestHist?symbol=BTCUSDT&period=15m&limit=200"),
          "历史持仓量API响应状态码: 200", "历史持仓量API响应内容前200字符: " + longBody.substr(0, 200)}},
        {"fetchDailyKline", [&] { EXPECT_EQ(api.fetchDailyKline("BTCUSDT")->closePrice, "1.5"); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(consoleLinesOf(c.call), c.expected);
    }
}

TEST_F(BinanceAPITest, sendsDefaultArgumentsAndLimitsVerbatim)
{
    reply("/futures/data/topLongShortPositionRatio", 200, "[]");
    reply("/futures/data/openInterestHist", 200, "[]");
    reply("/fapi/v1/fundingRate", 200, "[]");
    reply("/fapi/v1/klines", 200, "[]");
    consoleLinesOf([&] {
        EXPECT_TRUE(api.fetchPositionRatioHistory("BTCUSDT").empty());
        EXPECT_TRUE(api.fetchOpenInterestHistory("BTCUSDT").empty());
        EXPECT_TRUE(api.fetchFundingRateHistory("BTCUSDT", 0).empty());
        EXPECT_TRUE(api.fetchOpenInterestHistory("btcusdt", "1h", -5).empty());
        EXPECT_FALSE(api.fetchDailyKline("BTCUSDT").has_value());
    });
    EXPECT_EQ(testServer().targets(),
              (Lines{"/futures/data/topLongShortPositionRatio?symbol=BTCUSDT&period=1h&limit=24",
                     "/futures/data/openInterestHist?symbol=BTCUSDT&period=1h&limit=200",
                     "/fapi/v1/fundingRate?symbol=BTCUSDT&limit=0",
                     "/futures/data/openInterestHist?symbol=btcusdt&period=1h&limit=-5",
                     "/fapi/v1/klines?symbol=BTCUSDT&interval=1d&limit=2"}));
}

TEST_F(BinanceAPITest, percentEncodesQueryValuesSoTheyCannotAddParameters)
{
    reply("/fapi/v1/ticker/24hr", 200, kTickerBody);
    const Lines lines = consoleLinesOf([&] { api.fetch24hrStats("BTC&limit=1 #x"); });
    EXPECT_EQ(testServer().targets(), Lines{"/fapi/v1/ticker/24hr?symbol=BTC%26limit%3D1%20%23x"});
    EXPECT_EQ(lines.front(), "尝试获取24小时统计数据: " + url("/fapi/v1/ticker/24hr?symbol=BTC%26limit%3D1%20%23x"));
    EXPECT_EQ(BinanceAPI(testServer().baseURL()).klinesURL("ETH/USDT", "4h", 100), url("/fapi/v1/klines?symbol=ETH%2FUSDT&interval=4h&limit=100"));
}

TEST_F(BinanceAPITest, statusErrorsCarryTheOperationsLabel)
{
    const std::string body = R"({"code":-1121,"msg":"Invalid symbol."})";
    for (const char *path : {"/fapi/v1/ticker/24hr", "/fapi/v1/premiumIndex", "/futures/data/topLongShortPositionRatio",
                             "/futures/data/topLongShortAccountRatio", "/fapi/v1/fundingRate", "/fapi/v1/openInterest",
                             "/futures/data/openInterestHist", "/fapi/v1/klines"})
        reply(path, 400, body);

    struct Case
    {
        const char *name;
        std::function<void()> call;
        std::string message;
        Lines expected;
    };
    const Case cases[] = {
        {"fetch24hrStats", [&] { api.fetch24hrStats("X"); }, "API错误: 400",
         {"尝试获取24小时统计数据: " + url("/fapi/v1/ticker/24hr?symbol=X"), "24小时统计API响应状态码: 400", "API错误响应: " + body}},
        {"fetchFundingRate", [&] { api.fetchFundingRate("X"); }, "API错误: 400",
         {"尝试获取资金费率数据: " + url("/fapi/v1/premiumIndex?symbol=X"), "资金费率API响应状态码: 400", "API错误响应: " + body}},
        {"fetchTopTraderRatio", [&] { api.fetchTopTraderRatio("X"); }, "多空比API错误: 400",
         {"尝试获取多空比数据: " + url("/futures/data/topLongShortPositionRatio?symbol=X&period=5m&limit=1"),
          "多空比API响应状态码: 400", "多空比API错误响应: " + body}},
        {"fetchTopTraderAccountRatio", [&] { api.fetchTopTraderAccountRatio("X"); }, "大户账户数多空比API错误: 400",
         {"尝试获取大户账户数多空比数据: " + url("/futures/data/topLongShortAccountRatio?symbol=X&period=5m&limit=1"),
          "大户账户数多空比API响应状态码: 400", "大户账户数多空比API错误响应: " + body}},
        {"fetchPositionRatioHistory", [&] { api.fetchPositionRatioHistory("X", "1h", 200); }, "历史持仓量多空比API错误: 400",
         {"尝试获取历史持仓量多空比数据: " + url("/futures/data/topLongShortPositionRatio?symbol=X&period=1h&limit=200"),
          "历史持仓量多空比API响应状态码: 400", "历史持仓量多空比API错误响应: " + body}},
        {"fetchAccountRatioHistory", [&] { api.fetchAccountRatioHistory("X", "1h", 200); }, "历史大户账户数多空比API错误: 400",
         {"尝试获取历史大户账户数多空比数据: " + url("/futures/data/topLongShortAccountRatio?symbol=X&period=1h&limit=200"),
          "历史大户账户数多空比API响应状态码: 400", "历史大户账户数多空比API错误响应: " + body}},
        {"fetchFundingRateHistory", [&] { api.fetchFundingRateHistory("X", 200); }, "历史资金费率API错误: 400",
         {"尝试获取历史资金费率数据: " + url("/fapi/v1/fundingRate?symbol=X&limit=200"), "历史资金费率API响应状态码: 400",
          "历史资金费率API错误响应: " + body}},
        {"fetchOpenInterest", [&] { api.fetchOpenInterest("X"); }, "持仓量API错误: 400",
         {"尝试获取持仓量数据: " + url("/fapi/v1/openInterest?symbol=X"), "持仓量API响应状态码: 400", "持仓量API错误响应: " + body}},
        {"fetchOpenInterestHistory", [&] { api.fetchOpenInterestHistory("X", "1h", 200); }, "历史持仓量API错误: 400",
         {"尝试获取历史持仓量数据: " + url("/futures/data/openInterestHist?symbol=X&period=1h&limit=200"),
          "历史持仓量API响应状态码: 400", "历史持仓量API错误响应: " + body}},
        {"fetchDailyKline", [&] { api.fetchDailyKline("X"); }, "日线K线API错误: 400", {}},
        // Candles asked by URL: silent too, and an error reply is no malformed body.
        {"fetchKlines", [&] { api.fetchKlines(api.klinesURL("X", "4h", 100)); }, "API错误: 400", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [error, lines] = failure(c.call);
        EXPECT_EQ(error.domain(), "BinanceAPI");
        EXPECT_EQ(error.code(), 400);
        EXPECT_EQ(error.message(), c.message);
        EXPECT_STREQ(error.what(), c.message.c_str());
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(BinanceAPITest, silentStatusChecksWriteNothing)
{
    reply("/fapi/v1/ticker/24hr", 418, R"({"code":-1003})");
    const auto [error, lines] = failure([&] { api.fetchAll24hrStats(); });
    EXPECT_EQ(error.code(), 418);
    EXPECT_EQ(error.message(), "API错误: 418");
    EXPECT_TRUE(lines.empty());
}

TEST_F(BinanceAPITest, rateLimitErrorsKeepRetryAfter)
{
    reply("/fapi/v1/ticker/24hr", 429, R"({"code":-1003,"msg":"Too many requests"})", {{"Retry-After", "17"}});
    reply("/fapi/v1/klines", 418, "", {{"Retry-After", "120"}});
    reply("/fapi/v1/premiumIndex", 429, "{}");

    auto [ticker, tickerLines] = failure([&] { api.fetch24hrStats("BTCUSDT"); });
    EXPECT_TRUE(ticker.isRateLimited());
    EXPECT_EQ(ticker.retryAfterSeconds(), 17);

    auto [klines, klineLines] = failure([&] { api.fetchKlines(api.klinesURL("BTCUSDT", "4h", 100)); });
    EXPECT_EQ(klines.code(), 418);
    EXPECT_EQ(klines.retryAfterSeconds(), 120);

    auto [funding, fundingLines] = failure([&] { api.fetchFundingRate("BTCUSDT"); });
    EXPECT_EQ(funding.code(), 429);
    EXPECT_FALSE(funding.retryAfterSeconds().has_value());
}

TEST_F(BinanceAPITest, latestSampleOfAnEmptyListIsTheNoDataError)
{
    reply("/futures/data/topLongShortPositionRatio", 200, "[]");
    const auto [error, lines] = failure([&] { api.fetchTopTraderRatio("BTCUSDT"); });
    EXPECT_EQ(error.domain(), "BinanceAPI");
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.message(), "没有可用数据");
    EXPECT_EQ(lines, (Lines{"尝试获取多空比数据: " + url("/futures/data/topLongShortPositionRatio?symbol=BTCUSDT&period=5m&limit=1"),
                            "多空比API响应状态码: 200", "多空比API响应内容: []"}));

    // The history on the same path has no such check.
    consoleLinesOf([&] { EXPECT_TRUE(api.fetchPositionRatioHistory("BTCUSDT", "1h", 200).empty()); });
}

TEST_F(BinanceAPITest, bodiesThatAreNotUtf8)
{
    reply("/fapi/v1/ticker/24hr", 500, "\xff\xfe bad");
    const auto [error, lines] = failure([&] { api.fetch24hrStats("BTCUSDT"); });
    EXPECT_EQ(error.code(), 500);
    EXPECT_EQ(lines.back(), "API错误响应: 无法解析响应");

    reply("/fapi/v1/premiumIndex", 200, "\xff\xfe bad");
    const auto [decoding, decodingLines] = failure([&] { api.fetchFundingRate("BTCUSDT"); });
    EXPECT_EQ(decoding.domain(), ApiError::kDecodingDomain);
    EXPECT_EQ(decodingLines.back(), "资金费率API响应内容前100字符: ");
}

TEST_F(BinanceAPITest, contentLinesCountUserPerceivedCharacters)
{
    const std::string thirty = R"({"symbol":"BTCUSDT","x":"数据"})";
    reply("/fapi/v1/ticker/24hr", 200, thirty);
    const auto [shortError, shortLines] = failure([&] { api.fetch24hrStats("BTCUSDT"); });
    EXPECT_EQ(shortLines.back(), "24小时统计API响应内容前100字符: " + thirty);

    std::string chinese;
    for (int i = 0; i < 150; ++i)
        chinese += "数";
    reply("/fapi/v1/ticker/24hr", 200, chinese);
    const auto [longError, longLines] = failure([&] { api.fetch24hrStats("BTCUSDT"); });
    EXPECT_EQ(longLines.back(), "24小时统计API响应内容前100字符: " + chinese.substr(0, 300));
}

TEST_F(BinanceAPITest, exchangeInfoKeepsTradingPerpetualsAndChecksNoStatus)
{
    auto contract = [](const std::string &symbol, const std::string &status, const std::string &type) {
        return R"({"symbol":")" + symbol + R"(","pair":")" + symbol + R"(","status":")" + status +
               R"(","baseAsset":"B","quoteAsset":"USDT","contractType":")" + type + R"(","deliveryDate":4133404800000,"filters":[{"filterType":"PRICE_FILTER"}]})";
    };
    reply("/fapi/v1/exchangeInfo", 200,
          R"({"timezone":"UTC","symbols":[)" + contract("BTCUSDT", "TRADING", "PERPETUAL") + "," +
              contract("BTCUSDT_250328", "TRADING", "CURRENT_QUARTER") + "," + contract("OLDUSDT", "SETTLING", "PERPETUAL") +
              "," + contract("LOWUSDT", "trading", "PERPETUAL") + "," + contract("ETHUSDT", "TRADING", "PERPETUAL") + "]}");
    std::vector<FuturesSymbol> symbols;
    EXPECT_TRUE(consoleLinesOf([&] { symbols = api.fetchAllSymbols(); }).empty());
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].symbol, "BTCUSDT");
    EXPECT_EQ(symbols[1].symbol, "ETHUSDT");

    reply("/fapi/v1/exchangeInfo", 429, R"({"code":-1003,"msg":"Too many requests"})");
    const auto [error, lines] = failure([&] { api.fetchAllSymbols(); });
    EXPECT_EQ(error.domain(), ApiError::kDecodingDomain);
}

TEST_F(BinanceAPITest, checkConnectionAnswersOnlyForStatus200AndNeverLogs)
{
    struct Case
    {
        const char *name;
        TestServer::Reply reply;
        bool expected;
    };
    TestServer::Reply ok;
    ok.body = "{}";
    TestServer::Reply unavailable;
    unavailable.status = 503;
    TestServer::Reply dropped;
    dropped.dropAfterHeaders = true;
    const Case cases[] = {{"200", ok, true}, {"503", unavailable, false}, {"dropped connection", dropped, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testServer().setReply("/fapi/v1/ping", c.reply);
        bool answer = !c.expected;
        EXPECT_TRUE(consoleLinesOf([&] { answer = api.checkConnection(); }).empty());
        EXPECT_EQ(answer, c.expected);
    }
    EXPECT_EQ(testServer().targets().front(), "/fapi/v1/ping");
}

TEST_F(BinanceAPITest, sequentialRequestsShareOneConnection)
{
    reply("/fapi/v1/ticker/24hr", 200, kTickerBody);
    consoleLinesOf([&] {
        for (int i = 0; i < 100; ++i)
            api.fetch24hrStats("BTCUSDT");
    });
    EXPECT_EQ(testServer().targets().size(), 100u);
    EXPECT_EQ(testServer().connectionCount(), 1);
}

// The market overview sends sixteen requests at a time; each of its threads must find a
// kept-alive connection when it sends again, not open a new one per request.
TEST_F(BinanceAPITest, concurrentRequestsReuseTheirConnections)
{
    reply("/fapi/v1/ticker/24hr", 200, kTickerBody);
    constexpr int kThreads = 16;
    constexpr int kRequestsEach = 20;
    std::barrier start(kThreads);
    consoleLinesOf([&] {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                for (int i = 0; i < kRequestsEach; ++i)
                    api.fetch24hrStats("BTCUSDT");
            });
        }
    });
    EXPECT_EQ(testServer().targets().size(), static_cast<size_t>(kThreads * kRequestsEach));
    EXPECT_LE(testServer().connectionCount(), kThreads);
}

TEST_F(BinanceAPITest, droppedConnectionIsATransportError)
{
    TestServer::Reply dropped;
    dropped.body = kTickerBody;
    dropped.dropAfterHeaders = true;
    testServer().setReply("/fapi/v1/ticker/24hr", dropped);
    const auto [error, lines] = failure([&] { api.fetch24hrStats("BTCUSDT"); });
    EXPECT_TRUE(error.isTransportError());
    EXPECT_EQ(error.code(), -1005);
    EXPECT_EQ(lines.size(), 1u) << "only the try line precedes a transport failure";
}

TEST(UrlSessionTest, silentServerFailsInsteadOfHanging)
{
    const UrlSession::Timeouts saved = UrlSession::timeouts();
    UrlSession::setTimeouts({std::chrono::seconds(2), std::chrono::seconds(1)});
    TestServer::Reply silent;
    silent.delay = std::chrono::seconds(30);
    testServer().reset();
    testServer().setReply("/fapi/v1/ping", silent);
    try {
        UrlSession::get(testServer().baseURL() + "/fapi/v1/ping");
        ADD_FAILURE() << "a silent server must make the request fail";
    } catch (const ApiError &error) {
        EXPECT_EQ(error.code(), -1001);
        EXPECT_EQ(error.message(), "The request timed out.");
    }
    testServer().reset();
    UrlSession::setTimeouts(saved);
}

TEST(UrlSessionTest, refusesUrlsItCannotFormWithoutSending)
{
    testServer().reset();
    const std::string withUserInfo = "http://user:secret@127.0.0.1:" + std::to_string(testServer().port()) + "/fapi/v1/ping";
    for (const std::string &bad : {std::string(), std::string("not a url"), std::string("ftp://127.0.0.1/x"),
                                   std::string("file:///etc/passwd"), std::string("http://[::1"), withUserInfo}) {
        SCOPED_TRACE(bad);
        try {
            UrlSession::get(bad);
            ADD_FAILURE() << "accepted";
        } catch (const ApiError &error) {
            EXPECT_EQ(error.domain(), "URLError");
            EXPECT_EQ(error.code(), -1000);
            EXPECT_EQ(error.message(), "The URL is not valid.");
        }
    }
    EXPECT_TRUE(testServer().targets().empty());
}

TEST(UrlSessionTest, closedPortIsATransportError)
{
    int port = 0;
    {
        TestServer closed;
        port = closed.port();
    }
    try {
        UrlSession::get("http://127.0.0.1:" + std::to_string(port) + "/fapi/v1/ping");
        ADD_FAILURE() << "no server listens there";
    } catch (const ApiError &error) {
        EXPECT_TRUE(error.isTransportError());
        EXPECT_EQ(error.code(), -1004);
    }
}

} // namespace
