#include "BaseUrlRules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool isIpv6Literal(std::string_view bracketed, in6_addr *address)
{
    if (bracketed.size() < 3 || bracketed.front() != '[' || bracketed.back() != ']')
        return false;
    const std::string inner(bracketed.substr(1, bracketed.size() - 2));
    in6_addr parsed{};
    if (inet_pton(AF_INET6, inner.c_str(), &parsed) != 1)
        return false;
    if (address)
        *address = parsed;
    return true;
}

// A DNS name or dotted-quad: letters, digits, '-', '_' in non-empty dot-separated labels.
bool isHostName(std::string_view host)
{
    size_t label = 0;
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '_';
        if (c == '.') {
            if (label == 0)
                return false;
            label = 0;
        } else if (allowed) {
            ++label;
        } else {
            return false;
        }
    }
    return label > 0;
}

bool isPort(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

} // namespace

std::optional<std::string> BaseUrlRules::problem(std::string_view url)
{
    if (url.empty())
        return "the address is empty";
    const size_t schemeEnd = url.find("://");
    const std::string_view scheme = schemeEnd == std::string_view::npos ? std::string_view() : url.substr(0, schemeEnd);
    if (scheme != "https" && scheme != "http")
        return "it must start with https:// (http:// only for a loopback host)";
    std::string_view rest = url.substr(schemeEnd + 3);
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    if (rest.find('#') != std::string_view::npos)
        return "a fragment (#) is not allowed";
    if (rest.find('?') != std::string_view::npos)
        return "a query (?) is not allowed";
    if (rest.find('/') != std::string_view::npos)
        return "a path is not allowed; give only the scheme, the host and an optional port";
    if (rest.find('@') != std::string_view::npos)
        return "user info before the host is not allowed";

    std::string_view host;
    std::string_view afterHost;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return "the host is not a valid host name or IP address";
        host = rest.substr(0, close + 1);
        afterHost = rest.substr(close + 1);
    } else {
        const size_t colon = rest.find(':');
        host = rest.substr(0, colon);
        afterHost = colon == std::string_view::npos ? std::string_view() : rest.substr(colon);
    }
    if (host.empty())
        return "the host is missing";
    if (!afterHost.empty() && (afterHost.front() != ':' || !isPort(afterHost.substr(1))))
        return "the port must be a number from 1 to 65535";
    if (host.front() == '[' ? !isIpv6Literal(host, nullptr) : !isHostName(host))
        return "the host is not a valid host name or IP address";
    if (!allowsScheme(scheme, host))
        return "http:// is allowed only for a loopback host (127.0.0.0/8, ::1, localhost); use https://";
    return std::nullopt;
}

std::string BaseUrlRules::normalized(std::string_view url)
{
    if (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    return std::string(url);
}

bool BaseUrlRules::isLoopbackHost(std::string_view host)
{
    if (equalsIgnoringCase(host, "localhost"))
        return true;
    const std::string bracketed = !host.empty() && host.front() != '[' && host.find(':') != std::string_view::npos
                                      ? "[" + std::string(host) + "]"
                                      : std::string(host);
    in6_addr v6{};
    if (isIpv6Literal(bracketed, &v6))
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    in_addr v4{};
    const std::string text(host);
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

bool BaseUrlRules::sameHost(std::string_view a, std::string_view b)
{
    return equalsIgnoringCase(a, b);
}

bool BaseUrlRules::allowsScheme(std::string_view scheme, std::string_view host)
{
    return equalsIgnoringCase(scheme, "https") || (equalsIgnoringCase(scheme, "http") && isLoopbackHost(host));
}
