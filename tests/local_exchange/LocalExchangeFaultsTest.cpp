/*
 * Checks faults injected into the shared local exchange as the client sees them. A test sets a
 * Fault on a path or on "*", calls BinanceAPI or UrlSession, and checks the ApiError's domain and
 * code or the raw reply. Faults stay set until clearFaults, which TearDown calls. The rate-limit
 * tests build their own exchange, because its weight counters depend on every earlier request.
 */
#include "LocalExchangeTestEnvironment.h"

#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Fault = LocalExchange::Fault;
using Body = Fault::Body;

// Clears the shared exchange's faults after each test, whatever happened.
class LocalExchangeFaults : public testing::Test
{
protected:
    void TearDown() override { sharedExchange().clearFaults(); }
    LocalExchange &exchange() { return sharedExchange(); }
    BinanceAPI api{sharedExchange().baseURL()};
};

// Returns the ApiError that the call throws, or nullopt if the call returns; exceptions of other
// types still reach the test.
std::optional<ApiError> failureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ApiError &error) {
        return error;
    }
    return std::nullopt;
}

// The cases below pass status 0 when only the body is spoiled and the reply keeps its normal
// status.
Fault fault(int status, Body body = Body::Normal)
{
    Fault f;
    f.status = status;
    f.body = body;
    return f;
}

} // namespace

TEST_F(LocalExchangeFaults, eachFaultReachesTheClientAsItsKindOfError)
{
    Fault drop;
    drop.drop = true;
    Fault limited = fault(429);
    limited.retryAfterSeconds = 7;
    // A code of 0 skips the code check, so bad bodies and a dropped connection are told apart by
    // domain only.
    const struct
    {
        const char *name;
        Fault fault;
        std::string domain;
        int code; // 0: any
    } cases[] = {
        {"server error", fault(500), ApiError::kApiDomain, 500},
        {"unavailable", fault(503), ApiError::kApiDomain, 503},
        {"rate limited", limited, ApiError::kApiDomain, 429},
        {"banned", fault(418), ApiError::kApiDomain, 418},
        {"error body with 200", fault(0, Body::ExchangeError), ApiError::kDecodingDomain, 0},
        {"malformed", fault(0, Body::Malformed), ApiError::kDecodingDomain, 0},
        {"truncated", fault(0, Body::Truncated), ApiError::kDecodingDomain, 0},
        {"empty", fault(0, Body::Empty), ApiError::kDecodingDomain, 0},
        {"non-UTF-8", fault(0, Body::NonUtf8), ApiError::kDecodingDomain, 0},
        {"dropped connection", drop, ApiError::kUrlDomain, 0},
    };
    for (const auto &c : cases) {
        exchange().setFault("/fapi/v1/premiumIndex", c.fault);
        const auto error = failureOf([&] { api.fetchFundingRate("BTCUSDT"); });
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->domain(), c.domain) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(error->code(), c.code) << c.name;
        }
    }
    // The 429 fault carries retryAfterSeconds 7, and that value must reach the client's error.
    // After clearFaults the same call succeeds again.
    exchange().setFault("/fapi/v1/premiumIndex", limited);
    EXPECT_EQ(failureOf([&] { api.fetchFundingRate("BTCUSDT"); })->retryAfterSeconds(), 7);
    exchange().clearFaults();
    EXPECT_EQ(api.fetchFundingRate("BTCUSDT").symbol, "BTCUSDT");
}

TEST_F(LocalExchangeFaults, errorStatusesCarryTheExchangesErrorBody)
{
    exchange().setFault("/fapi/v1/ticker/24hr", fault(500));
    const HttpReply reply = UrlSession::get(sharedExchange().baseURL() + "/fapi/v1/ticker/24hr?symbol=BTCUSDT");
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, R"({"code":-1000,"msg":"An unknown error occured while processing the request."})");
    // An empty ratio array must surface as the client's error with code 1.
    exchange().setFault("/futures/data/topLongShortPositionRatio", fault(0, Body::EmptyArray));
    const auto empty = failureOf([&] { api.fetchTopTraderRatio("BTCUSDT"); });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->code(), 1) << "an empty ratio list is the no-data error";
}

TEST_F(LocalExchangeFaults, faultsTargetOneSymbolAndTheNextRequestsOnly)
{
    // This fault matches only ETHUSDT and lasts for two matches. The BTCUSDT calls between them
    // pass without using it up.
    Fault once = fault(500);
    once.symbol = "ETHUSDT";
    once.times = 2;
    exchange().setFault("/fapi/v1/ticker/24hr", once);
    EXPECT_NO_THROW(api.fetch24hrStats("BTCUSDT"));
    EXPECT_TRUE(failureOf([&] { api.fetch24hrStats("ETHUSDT"); }));
    EXPECT_NO_THROW(api.fetch24hrStats("BTCUSDT"));
    EXPECT_TRUE(failureOf([&] { api.fetch24hrStats("ETHUSDT"); }));
    EXPECT_NO_THROW(api.fetch24hrStats("ETHUSDT")) << "used up after two requests";

    // A symbol-specific fault wins over the path's general one; "*" covers every path.
    exchange().setFault("/fapi/v1/ticker/24hr", fault(503));
    Fault forBtc = fault(418);
    forBtc.symbol = "BTCUSDT";
    // The symbol-specific fault is set next to the path's general 503; it does not replace it.
    exchange().setFault("/fapi/v1/ticker/24hr", forBtc);
    EXPECT_EQ(failureOf([&] { api.fetch24hrStats("BTCUSDT"); })->code(), 418);
    EXPECT_EQ(failureOf([&] { api.fetch24hrStats("ETHUSDT"); })->code(), 503);
    exchange().clearFaults();

    // A fault with "after" lets that many matching requests through first: an exchange that
    // stops answering partway.
    Fault later = fault(500);
    later.after = 2;
    later.times = 1;
    // On "*" the after count runs over every path. The ticker call and the funding call pass, and
    // the third request fails.
    exchange().setFault("*", later);
    EXPECT_NO_THROW(api.fetch24hrStats("BTCUSDT"));
    EXPECT_NO_THROW(api.fetchFundingRate("BTCUSDT"));
    EXPECT_EQ(failureOf([&] { api.fetch24hrStats("BTCUSDT"); })->code(), 500);
    EXPECT_NO_THROW(api.fetch24hrStats("BTCUSDT")) << "used up after its one time";
    exchange().setFault("*", fault(502));
    // checkConnection reports the failed ping as false instead of throwing.
    EXPECT_FALSE(api.checkConnection());
    EXPECT_EQ(failureOf([&] { api.fetchOpenInterest("BTCUSDT"); })->code(), 502);
}

TEST_F(LocalExchangeFaults, aSilentServerKeepsTheClientWaitingUntilItGivesUp)
{
    // Timeouts are process-wide, so they are saved here and put back afterwards. The short ones
    // end the wait on the silent server within seconds.
    const UrlSession::Timeouts saved = UrlSession::timeouts();
    UrlSession::setTimeouts({std::chrono::seconds(5), std::chrono::seconds(1)});
    Fault silent;
    silent.silent = true;
    exchange().setFault("/fapi/v1/ping", silent);
    exchange().clearRequests();
    EXPECT_FALSE(BinanceAPI(sharedExchange().baseURL()).checkConnection());
    const auto error = failureOf([] { UrlSession::get(sharedExchange().baseURL() + "/fapi/v1/ping"); });
    // They are restored before the ASSERT, because a failing ASSERT returns early and would leave
    // the short timeouts to later tests.
    UrlSession::setTimeouts(saved);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), ApiError::kUrlDomain);
    exchange().clearFaults();
    EXPECT_TRUE(BinanceAPI(sharedExchange().baseURL()).checkConnection());
    // The count is one request for each of the three calls since clearRequests: the failed check,
    // the raw get and the final check.
    EXPECT_EQ(exchange().requestCount("/fapi/v1/ping"), 3);
}

TEST_F(LocalExchangeFaults, delaysHoldTheReplyBack)
{
    Fault slow;
    slow.delayMs = 120;
    exchange().setFault("/fapi/v1/ping", slow);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(api.checkConnection());
    // The reply is only held back, not changed, so the check still passes, at least 120 ms later.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
}

TEST(LocalExchangeRateLimits, spentWeightEarns429ThenABanForAClientThatKeepsAsking)
{
    // This exchange is built fresh, so its weight starts at zero. Each all-symbol ticker weighs
    // 40: the running total goes 40, then 80, then 120, which exceeds the limit of 100 and earns a
    // 429.
    LocalExchange::Options options;
    options.rateLimits = true;
    options.weightPerMinute = 100;
    // After that, two more requests get 429, and the one after those earns the 418 ban of 120
    // seconds.
    options.requestsToleratedWhileLimited = 2;
    options.contracts = 80;
    LocalExchange exchange(options);
    const std::string all = exchange.baseURL() + "/fapi/v1/ticker/24hr";
    EXPECT_EQ(UrlSession::get(all).status, 200); // 40
    EXPECT_EQ(UrlSession::get(all).status, 200); // 80
    const HttpReply limited = UrlSession::get(all); // 120 > 100
    EXPECT_EQ(limited.status, 429);
    ASSERT_TRUE(limited.retryAfterSeconds);
    EXPECT_GE(*limited.retryAfterSeconds, 1);
    EXPECT_LE(*limited.retryAfterSeconds, 60);
    EXPECT_EQ(limited.body.rfind(R"({"code":-1003,)", 0), 0u);
    EXPECT_EQ(UrlSession::get(exchange.baseURL() + "/fapi/v1/ping").status, 429);
    EXPECT_EQ(UrlSession::get(exchange.baseURL() + "/fapi/v1/ping").status, 429);
    const HttpReply banned = UrlSession::get(exchange.baseURL() + "/fapi/v1/ping");
    EXPECT_EQ(banned.status, 418);
    EXPECT_EQ(banned.retryAfterSeconds, 120);
    // The clock only moves by hand. 60 s clears the minute's weight but not the ban; 121 s in all
    // outlasts the ban.
    exchange.advanceRateLimitClock(60'000);
    EXPECT_EQ(UrlSession::get(exchange.baseURL() + "/fapi/v1/ping").status, 418) << "the ban outlasts the minute";
    exchange.advanceRateLimitClock(61'000);
    EXPECT_EQ(UrlSession::get(exchange.baseURL() + "/fapi/v1/ping").status, 200);
}

TEST(LocalExchangeRateLimits, eachFuturesDataPathHasItsOwnFiveMinuteCount)
{
    LocalExchange::Options options;
    options.rateLimits = true;
    // Each futures-data path allows three requests per five minutes. The fourth ratio request gets
    // 429, while the other data path and the ticker keep counts of their own. Moving the clock
    // 300,000 ms frees the ratio path.
    options.dataRequestsPerFiveMinutes = 3;
    options.contracts = 80;
    LocalExchange exchange(options);
    const std::string ratio = exchange.baseURL() + "/futures/data/topLongShortPositionRatio?symbol=BTCUSDT&period=5m&limit=1";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(UrlSession::get(ratio).status, 200);
    const HttpReply limited = UrlSession::get(ratio);
    EXPECT_EQ(limited.status, 429);
    EXPECT_LE(limited.retryAfterSeconds.value_or(0), 300);
    EXPECT_EQ(UrlSession::get(exchange.baseURL() + "/futures/data/openInterestHist?symbol=BTCUSDT&period=5m&limit=1").status, 200);
    EXPECT_EQ(UrlSession::get(exchange.baseURL() + "/fapi/v1/ticker/24hr?symbol=BTCUSDT").status, 200);
    exchange.advanceRateLimitClock(300'000);
    EXPECT_EQ(UrlSession::get(ratio).status, 200);
}

TEST(LocalExchangeFaultText, readsTheCommandLineForm)
{
    // The text form is comma-separated key=value pairs, with drop and silent as bare flags.
    const auto full =
        LocalExchange::parseFault("status=429,retry-after=5,body=malformed,delay=200,drop,silent,symbol=BTCUSDT,times=2,after=40");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 429);
    EXPECT_EQ(full->retryAfterSeconds, 5);
    EXPECT_EQ(full->body, Body::Malformed);
    EXPECT_EQ(full->delayMs, 200);
    EXPECT_TRUE(full->drop);
    EXPECT_TRUE(full->silent);
    EXPECT_EQ(full->symbol, "BTCUSDT");
    EXPECT_EQ(full->times, 2);
    EXPECT_EQ(full->after, 40);
    const std::pair<const char *, Body> bodies[] = {{"body=error", Body::ExchangeError}, {"body=truncated", Body::Truncated},
                                                   {"body=empty", Body::Empty},         {"body=non-utf8", Body::NonUtf8},
                                                   {"body=empty-array", Body::EmptyArray}};
    for (const auto &[text, body] : bodies)
        EXPECT_EQ(LocalExchange::parseFault(text)->body, body) << text;
    // Rejected inputs: non-numbers, status 99, an unknown body or key, a value on a bare flag,
    // trailing text after a number, and a negative delay or after.
    for (const char *bad : {"status=abc", "status=99", "body=weird", "delay=-1", "colour=red", "drop=1", "times=1x", "after=-1"})
        EXPECT_FALSE(LocalExchange::parseFault(bad)) << bad;
    EXPECT_TRUE(LocalExchange::parseFault(""));
}
