// The session's own rules: stopping a request, following redirects, reading Retry-After.
#include "ClientTestEnvironment.h"

#include "client/ApiError.h"
#include "client/UrlSession.h"
#include "support/MisbehavingServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <stop_token>
#include <thread>

namespace {

using namespace std::chrono_literals;

void expectCancelled(const std::optional<ApiError> &error)
{
    ASSERT_TRUE(error) << "the request must fail";
    EXPECT_EQ(error->domain(), ApiError::kUrlDomain);
    EXPECT_EQ(error->code(), -999);
    EXPECT_EQ(error->message(), "已取消");
    EXPECT_TRUE(error->isCancelled());
    EXPECT_TRUE(error->isTransportError());
}

TEST(RequestStopScope, aStopEndsARequestThatIsWaitingForASilentServer)
{
    // Long limits, so that only the stop can end a request to a silent server.
    const ScopedTimeouts timeouts({300s, 300s, 300s});
    MisbehavingServer silent([](auto &c) { c.pause(10min); });
    std::stop_source stop;
    auto request = std::async(std::launch::async, [&] {
        const RequestStopScope scope(stop.get_token());
        return requestFailure(silent.baseURL() + "/fapi/v1/ping");
    });
    // The request is on the wire and waiting before the stop comes.
    ASSERT_TRUE(silent.waitForRequests(1, 60s));
    EXPECT_EQ(request.wait_for(0s), std::future_status::timeout);
    stop.request_stop();
    // Far below the 300 s the limits would allow; a stop is taken at once.
    ASSERT_EQ(request.wait_for(60s), std::future_status::ready) << "the stop did not end the request";
    expectCancelled(request.get());
}

TEST(RequestStopScope, aRequestedStopRefusesToStartAndNestedScopesAllCount)
{
    testServer().reset();
    std::stop_source outer;
    outer.request_stop();
    {
        const RequestStopScope outerScope(outer.get_token());
        expectCancelled(requestFailure(testServer().baseURL() + "/fapi/v1/ping"));
        const RequestStopScope innerScope(std::stop_source().get_token());
        expectCancelled(requestFailure(testServer().baseURL() + "/fapi/v1/ping"));
    }
    EXPECT_TRUE(testServer().targets().empty()) << "nothing may be sent";

    // Without a scope, and with a scope whose stop nobody requests, requests go through.
    TestServer::Reply pong;
    pong.body = "{}";
    testServer().setReply("/fapi/v1/ping", pong);
    EXPECT_EQ(UrlSession::get(testServer().baseURL() + "/fapi/v1/ping").status, 200);
    std::stop_source unused;
    const RequestStopScope scope(unused.get_token());
    EXPECT_EQ(UrlSession::get(testServer().baseURL() + "/fapi/v1/ping").status, 200);
    testServer().reset();
}

TEST(UrlSessionRedirects, followsOnlyToTheSameHostWithAnAllowedScheme)
{
    testServer().reset();
    const std::string base = testServer().baseURL();
    const std::string port = std::to_string(testServer().port());
    testServer().setHandler([&](const TestServer::Request &request) {
        TestServer::Reply reply;
        auto redirectTo = [&](const std::string &location) {
            reply.status = 302;
            reply.headers = {{"Location", location}};
        };
        const std::string &path = request.path;
        if (path == "/same")
            redirectTo("/fapi/v1/ping");
        else if (path == "/other-host")
            redirectTo("http://example.com/fapi/v1/ping");
        else if (path == "/https-other-host")
            redirectTo("https://example.com/fapi/v1/ping");
        else if (path == "/localhost-name")
            redirectTo("http://localhost:" + port + "/fapi/v1/ping");
        else if (path == "/other-scheme")
            redirectTo("ftp://127.0.0.1:" + port + "/fapi/v1/ping");
        else if (path == "/user-info")
            redirectTo("http://user:secret@127.0.0.1:" + port + "/fapi/v1/ping");
        else if (path == "/loop")
            redirectTo("/loop-back");
        else if (path == "/loop-back")
            redirectTo("/loop");
        else if (path.rfind("/chain", 0) == 0)
            redirectTo(path + "x");
        else if (path == "/fapi/v1/ping")
            reply.body = "{}";
        else
            reply.status = 404;
        return reply;
    });

    const std::string refusedHost = "The server redirected the request to another host; the redirect was not followed.";
    const std::string refusedAddress = "The server redirected the request to an address that is not a usable http or "
                                       "https address; the redirect was not followed.";
    const struct
    {
        const char *path;
        int code; // 0: followed to a 200 reply
        std::string message;
    } cases[] = {
        {"/same", 0, ""},
        {"/other-host", ApiError::kRedirectRefusedCode, refusedHost},
        {"/https-other-host", ApiError::kRedirectRefusedCode, refusedHost},
        {"/localhost-name", ApiError::kRedirectRefusedCode, refusedHost},
        {"/other-scheme", ApiError::kRedirectRefusedCode, refusedAddress},
        {"/user-info", ApiError::kRedirectRefusedCode, refusedAddress},
        {"/loop", ApiError::kTooManyRedirectsCode, "Too many HTTP redirects."},
        {"/chain", ApiError::kTooManyRedirectsCode, "Too many HTTP redirects."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        if (c.code == 0) {
            EXPECT_EQ(UrlSession::get(base + c.path).status, 200);
            continue;
        }
        const std::optional<ApiError> error = requestFailure(base + c.path);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), ApiError::kUrlDomain);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->message(), c.message);
    }
    // A chain stops after five redirects; nothing reached another host.
    int chained = 0;
    for (const std::string &target : testServer().targets())
        chained += target.rfind("/chain", 0) == 0;
    EXPECT_EQ(chained, UrlSession::kMaxRedirects + 1);
    testServer().reset();
}

TEST(UrlSessionRedirects, sameHostOverHttpsIsFollowed)
{
    // The loopback server speaks no TLS, so following the redirect ends in a TLS failure,
    // which shows that it was followed rather than refused.
    testServer().reset();
    TestServer::Reply redirect;
    redirect.status = 301;
    redirect.headers = {{"Location", "https://127.0.0.1:" + std::to_string(testServer().port()) + "/fapi/v1/ping"}};
    testServer().setReply("/upgrade", redirect);
    const std::optional<ApiError> error = requestFailure(testServer().baseURL() + "/upgrade");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isTransportError());
    EXPECT_NE(error->code(), ApiError::kRedirectRefusedCode);
    EXPECT_NE(error->code(), ApiError::kBadUrlCode);
    testServer().reset();
}

TEST(UrlSessionRetryAfter, readsWholeSecondsCappedAtThreeDays)
{
    const struct
    {
        const char *header;
        std::optional<int> seconds;
    } cases[] = {
        {"17", 17},
        {"0", 0},
        {"259200", 259200},
        {"259201", 259200},
        {"4294967296", 259200},
        {"18446744073709551615", 259200},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"soon", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
    };
    testServer().reset();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        for (const int status : {429, 418}) {
            TestServer::Reply limited;
            limited.status = status;
            limited.headers = {{"Retry-After", c.header}};
            testServer().setReply("/fapi/v1/ping", limited);
            const HttpReply reply = UrlSession::get(testServer().baseURL() + "/fapi/v1/ping");
            EXPECT_EQ(reply.status, status);
            EXPECT_EQ(reply.retryAfterSeconds, c.seconds);
        }
    }
    testServer().reset();
}

} // namespace
