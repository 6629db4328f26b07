#pragma once

#include <optional>
#include <string>
#include <string_view>

// An address as libcurl's URL parser reads it. Every rule below judges these parts, and a
// request is sent to `url`, so the host a rule judged is the host a request goes to.
struct UrlParts
{
    std::string scheme; // lower case
    std::string host;   // percent-decoded; an IPv6 address in brackets
    bool zoneId = false; // an IPv6 zone ("%25eth0") follows the address
    std::string port;   // empty when none is written
    std::string path;   // "/" when none is written
    bool userInfo = false;
    bool query = false;
    bool fragment = false;
    std::string url; // the whole address as libcurl writes it back
};

// The rules an exchange address follows: "https://" and a host, or "http://" and a loopback
// host (for tests and the offline demo), an optional port and at most one trailing slash;
// nothing else. Also decides where a redirect may lead. Both read addresses with libcurl's URL
// parser, the one requests are sent with. Pure functions, any thread.
class BaseUrlRules
{
public:
    // The parts of `url`; none when libcurl cannot read it as a URL.
    static std::optional<UrlParts> parse(std::string_view url);
    // What is wrong with `url` as an exchange address, in a few words that never repeat
    // the address itself (it may hold a password); none when it is usable.
    static std::optional<std::string> problem(std::string_view url);
    // A usable address without its trailing slash.
    static std::string normalized(std::string_view url);
    // Why a request to `from` may not follow a redirect to `to` (the absolute target as parse()
    // read it; none when it could not), in the words of the refusal ("to another host"); none
    // when it may. A redirect is followed only to an http or https address without user info
    // whose host is one an exchange address may have and the same host as `from`'s, over https
    // (or http towards a loopback host).
    static std::optional<std::string> redirectProblem(const UrlParts &from, const std::optional<UrlParts> &to);
    // "localhost", an address of 127.0.0.0/8 in dotted-quad form, or ::1 (brackets allowed).
    static bool isLoopbackHost(std::string_view host);
    // Host names compared as DNS compares them, ignoring ASCII case; IPv6 addresses by value.
    static bool sameHost(std::string_view a, std::string_view b);
    // Requests may use https towards any host and http only towards a loopback host.
    static bool allowsScheme(std::string_view scheme, std::string_view host);
};
