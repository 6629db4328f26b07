#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// A complete HTTP reply: the status and the raw body bytes. The body's buffer keeps
// UrlSession::kBodyPadding spare bytes after its end so the decoders can read it in place.
struct HttpReply
{
    int status = 0;
    std::string body;
    std::optional<int> retryAfterSeconds; // Retry-After in seconds, when a 429/418 reply carried a readable one
};

// The process-wide HTTP session every request goes through: one libcurl setup whose DNS and
// TLS-session caches are shared. Each calling thread keeps its own transfer handles and its
// own kept-alive connections until it ends, so requests one after another on a thread reuse
// one connection. TLS verification stays on; proxies come from the usual environment
// variables. Blocking and thread-safe. Requests need an open UrlSessionScope.
//
// Every request is bounded: it ends within Timeouts::total, its reply body (after
// decompression) within kMaxReplyBytes and its headers within kMaxHeaderBytes, and it ends
// at once when a RequestStopScope open on the calling thread is asked to stop.
class UrlSession
{
public:
    // GET the URL. Throws the bad-URL ApiError (nothing sent) for a URL that cannot be
    // formed, has user info or another scheme than http and https; the cancelled ApiError
    // when stopped; the transport ApiError when no complete reply arrives.
    static HttpReply get(const std::string &url);

    struct Timeouts
    {
        std::chrono::seconds connect{30};
        std::chrono::seconds idle{60};  // give up when under one byte a second arrives for this long
        std::chrono::seconds total{30}; // the whole request, redirects included
    };
    static void setTimeouts(Timeouts timeouts);
    static Timeouts timeouts();

    // The largest reply the exchange sends, its exchange information, is about 1.5 MB.
    static constexpr size_t kMaxReplyBytes = size_t(32) * 1024 * 1024;
    static constexpr size_t kMaxHeaderBytes = size_t(256) * 1024;
    static constexpr size_t kBodyPadding = 64;
    // Redirects are followed only to the same host, over https (or http on a loopback host).
    static constexpr int kMaxRedirects = 5;
    // The longest ban the exchange announces: three days.
    static constexpr int kMaxRetryAfterSeconds = 259200;
};

// The HTTP session's life: libcurl (and the TLS library under it) is set up when the scope
// opens and torn down when it closes, each exactly once and on one thread. main() opens it
// first, on the main thread before any request thread exists, and closes it last, once every
// request thread has been joined: so neither setting up nor tearing down can race a request
// thread's own start or end, and the exit handlers find nothing left running. A request with
// no scope open is a fault of the program and aborts it. One scope at a time.
class UrlSessionScope
{
public:
    UrlSessionScope();
    // Releases the calling thread's handles (its connections close) and the shared caches
    // and ends libcurl. A request thread still holding handles leaves everything in place,
    // with a line on standard error: tearing down under it would crash it.
    ~UrlSessionScope();
    UrlSessionScope(const UrlSessionScope &) = delete;
    UrlSessionScope &operator=(const UrlSessionScope &) = delete;
};

// While alive, makes every request on the current thread end promptly with
// ApiError::cancelled() once `stop` is requested, and refuse to start when it already is.
// Scopes nest: a request stops when any open scope of its thread is asked to. Lives on the
// stack of the thread whose requests it guards.
class RequestStopScope
{
public:
    explicit RequestStopScope(std::stop_token stop);
    ~RequestStopScope();
    RequestStopScope(const RequestStopScope &) = delete;
    RequestStopScope &operator=(const RequestStopScope &) = delete;

    // True when a scope open on the calling thread has been asked to stop.
    static bool stopRequested();

private:
    friend class UrlSession;
    static std::vector<std::stop_token> openStopTokens();

    std::stop_token m_stop;
    RequestStopScope *m_outer = nullptr;
};

// Percent-encodes a query value: everything but unreserved characters, so a value can
// never add a parameter or change the path. "BTCUSDT" stays byte for byte.
std::string percentEncodeQueryValue(std::string_view value);
