/*
 * Checks exchange addresses and redirect targets by reading them with libcurl's URL API and
 * judging the parts it hands back. readUrl fills a UrlParts from libcurl. problem then runs fixed
 * checks in order (scheme prefix, libcurl's verdict, fragment, query, path, user info, port, host,
 * exact spelling, and scheme for the host) and returns the words of the first one that fails.
 * redirectProblem reuses the host rules, sameHost and allowsScheme, and allowsScheme ties http to
 * isLoopbackHost. Host text is compared ignoring ASCII case, while IPv6 literals are compared by
 * their parsed bytes, so two spellings of one address match.
 */
#include "BaseUrlRules.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr const char *kHostInvalid = "the host is not a valid host name or IP address";
constexpr const char *kPortInvalid = "the port must be a number from 1 to 65535";

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Only A to Z are folded to lower case; every other byte, including those of UTF-8 text, must
    // match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool isIpv6Literal(std::string_view bracketed, in6_addr *address)
{
    // The shortest literal is a bracket, one character and a bracket; for "[::1]" the inner text
    // "::1" must be accepted whole by inet_pton.
    if (bracketed.size() < 3 || bracketed.front() != '[' || bracketed.back() != ']')
        return false;
    const std::string inner(bracketed.substr(1, bracketed.size() - 2));
    in6_addr parsed{};
    // inet_pton returns 1 only when the whole inner text is one IPv6 address; both 0 and -1 mean
    // "not a literal".
    if (inet_pton(AF_INET6, inner.c_str(), &parsed) != 1)
        return false;
    // address may be null when only the yes-or-no answer is wanted, as hostProblem asks.
    if (address)
        *address = parsed;
    return true;
}

// A DNS name or dotted-quad: letters, digits, '-', '_' in non-empty dot-separated labels (so
// no trailing dot: a name that ends in one is not the name without it to every cache on the
// way).
bool isHostName(std::string_view host)
{
    size_t label = 0;
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '_';
        if (c == '.') {
            // A dot with no characters before it is an empty label, so a leading dot or ".." fails
            // here.
            if (label == 0)
                return false;
            label = 0;
        } else if (allowed) {
            ++label;
        } else {
            return false;
        }
    }
    // The empty host and a trailing dot both end with an empty label; for example "a.b." ends with
    // label 0 and is refused.
    return label > 0;
}

// What is wrong with the host of an address; none when an exchange address may have it.
std::optional<std::string> hostProblem(const UrlParts &parts)
{
    const std::string &host = parts.host;
    if (host.empty())
        return "the host is missing";
    // A bracketed host must be a plain IPv6 literal, and a zone makes it invalid even when the
    // address itself reads.
    if (host.front() == '[')
        return parts.zoneId || !isIpv6Literal(host, nullptr) ? std::optional<std::string>(kHostInvalid) : std::nullopt;
    // Turning such a name into its ASCII form would depend on the process's locale.
    if (std::any_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return "an international host name must be given in its xn-- form";
    return isHostName(host) ? std::nullopt : std::optional<std::string>(kHostInvalid);
}

struct CurlUrlDeleter
{
    // Lets unique_ptr release the libcurl handle on every return path of readUrl.
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

std::optional<std::string> urlPart(CURLU *url, CURLUPart part)
{
    char *text = nullptr;
    // A part that was not written comes back as an error or a null text and reads as none. A
    // present one is copied, then released with curl_free, which libcurl's returned strings need.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return std::nullopt;
    std::string result(text);
    curl_free(text);
    return result;
}

// Reads `text` into `parts`; libcurl's verdict.
CURLUcode readUrl(std::string_view text, UrlParts &parts)
{
    // libcurl reads a C string: a NUL would hide the rest of the text from it.
    if (text.find('\0') != std::string_view::npos)
        return CURLUE_MALFORMED_INPUT;
    const std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    if (!url)
        return CURLUE_OUT_OF_MEMORY;
    // The text is copied into a NUL-terminated string because a string_view need not end in one.
    const CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0);
    if (code != CURLUE_OK)
        return code;
    parts.scheme = urlPart(url.get(), CURLUPART_SCHEME).value_or("");
    parts.host = urlPart(url.get(), CURLUPART_HOST).value_or("");
    // For the zone, the query and the fragment only presence is recorded; their content is never
    // judged.
    parts.zoneId = urlPart(url.get(), CURLUPART_ZONEID).has_value();
    parts.port = urlPart(url.get(), CURLUPART_PORT).value_or("");
    parts.path = urlPart(url.get(), CURLUPART_PATH).value_or("/");
    parts.userInfo = urlPart(url.get(), CURLUPART_USER) || urlPart(url.get(), CURLUPART_PASSWORD) ||
                     urlPart(url.get(), CURLUPART_OPTIONS);
    parts.query = urlPart(url.get(), CURLUPART_QUERY).has_value();
    parts.fragment = urlPart(url.get(), CURLUPART_FRAGMENT).has_value();
    parts.url = urlPart(url.get(), CURLUPART_URL).value_or("");
    return CURLUE_OK;
}

} // namespace

std::optional<UrlParts> BaseUrlRules::parse(std::string_view url)
{
    UrlParts parts;
    // Any libcurl refusal, not only malformed input, gives none.
    if (readUrl(url, parts) != CURLUE_OK)
        return std::nullopt;
    return parts;
}

std::optional<std::string> BaseUrlRules::problem(std::string_view url)
{
    if (url.empty())
        return "the address is empty";
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return "it must start with https:// (http:// only for a loopback host)";
    UrlParts parts;
    // Turns libcurl's codes into the words shown; any other code, such as malformed input, is
    // reported as a bad host.
    switch (readUrl(url, parts)) {
    case CURLUE_OK:
        break;
    case CURLUE_NO_HOST:
        return "the host is missing";
    case CURLUE_BAD_PORT_NUMBER:
        return kPortInvalid;
    case CURLUE_BAD_LOGIN:
    case CURLUE_BAD_USER:
    case CURLUE_BAD_PASSWORD:
        return "user info before the host is not allowed";
    default:
        return kHostInvalid;
    }
    // libcurl keeps no empty fragment, but the text has one all the same.
    if (parts.fragment || url.find('#') != std::string_view::npos)
        return "a fragment (#) is not allowed";
    // Checks run in a fixed order, so the first rule broken is the one named.
    if (parts.query)
        return "a query (?) is not allowed";
    if (parts.path != "/")
        return "a path is not allowed; give only the scheme, the host and an optional port";
    if (parts.userInfo)
        return "user info before the host is not allowed";
    // Port 0 is refused here on top of whatever ports libcurl refuses itself.
    if (parts.port == "0")
        return kPortInvalid;
    if (std::optional<std::string> host = hostProblem(parts))
        return host;

    // Every request URL is this text with a path after it, so the text must name the host and
    // port exactly as libcurl reads them back.
    const std::string given = normalized(url);
    const std::string origin = parts.scheme + "://" + parts.host;
    if (!equalsIgnoringCase(given, parts.port.empty() ? origin : origin + ":" + parts.port)) {
        // When even the scheme and host part differs, the host was written another way; otherwise
        // the difference lies in the port text.
        if (!equalsIgnoringCase(given.substr(0, origin.size()), origin))
            return "the host must be written out plainly, without percent-encoding or a shortened IP address";
        return kPortInvalid;
    }
    // Runs last, on the scheme and host as libcurl read them, so an http address towards a host
    // that is not loopback gets this message.
    if (!allowsScheme(parts.scheme, parts.host))
        return "http:// is allowed only for a loopback host (127.0.0.0/8, ::1, localhost); use https://";
    return std::nullopt;
}

std::string BaseUrlRules::normalized(std::string_view url)
{
    if (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    return std::string(url);
}

std::optional<std::string> BaseUrlRules::redirectProblem(const UrlParts &from, const std::optional<UrlParts> &to)
{
    // A target libcurl could not read, a scheme other than http or https, user info, or a host an
    // exchange address may not have all share one refusal.
    if (!to || (to->scheme != "https" && to->scheme != "http") || to->userInfo || hostProblem(*to))
        return "to an address that is not a usable http or https address";
    if (!sameHost(to->host, from.host))
        return "to another host";
    if (!allowsScheme(to->scheme, to->host))
        return "to an address that is not https";
    return std::nullopt;
}

bool BaseUrlRules::isLoopbackHost(std::string_view host)
{
    if (equalsIgnoringCase(host, "localhost"))
        return true;
    // An IPv6 host written without brackets (it has a colon) is bracketed so isIpv6Literal can
    // read it; "::1" becomes "[::1]".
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
    in6_addr first{};
    in6_addr second{};
    // Only when both are bracketed literals are they compared by value, so "[::1]" equals
    // "[0:0::1]"; otherwise the texts are compared ignoring ASCII case.
    if (isIpv6Literal(a, &first) && isIpv6Literal(b, &second))
        return std::memcmp(&first, &second, sizeof first) == 0;
    return equalsIgnoringCase(a, b);
}

bool BaseUrlRules::allowsScheme(std::string_view scheme, std::string_view host)
{
    // Both scheme comparisons ignore case, so "HTTPS" is allowed towards any host.
    return equalsIgnoringCase(scheme, "https") || (equalsIgnoringCase(scheme, "http") && isLoopbackHost(host));
}
