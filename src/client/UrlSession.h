#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A complete HTTP reply: the status and the raw body bytes.
struct HttpReply
{
    int status = 0;
    std::string body;
    std::optional<int> retryAfterSeconds; // Retry-After in seconds, when the reply carried it
};

// The process-wide HTTP session every request goes through: one libcurl setup whose
// connection, DNS and TLS-session caches are shared, so requests one after another reuse
// one connection. TLS verification stays on; proxies come from the usual environment
// variables. Blocking and thread-safe.
class UrlSession
{
public:
    // GET the URL. Throws the bad-URL ApiError (nothing sent) for a URL that cannot be
    // formed, and the transport ApiError when no complete reply arrives.
    static HttpReply get(const std::string &url);

    struct Timeouts
    {
        std::chrono::seconds connect{30};
        std::chrono::seconds idle{60}; // give up when no byte arrives for this long
    };
    static void setTimeouts(Timeouts timeouts);
    static Timeouts timeouts();
};

// Percent-encodes a query value: everything but unreserved characters, so a value can
// never add a parameter or change the path. "BTCUSDT" stays byte for byte.
std::string percentEncodeQueryValue(std::string_view value);
