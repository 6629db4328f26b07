#include "UrlSession.h"

#include "ApiError.h"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <charconv>
#include <memory>
#include <mutex>

namespace {

class SharedCurl
{
public:
    SharedCurl()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_share = curl_share_init();
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &SharedCurl::lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &SharedCurl::unlock);
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    // The share handle lives until the process ends: requests may still run on worker
    // threads while static objects are destroyed.
    CURLSH *share() const { return m_share; }

    std::atomic<long> connectSeconds{30};
    std::atomic<long> idleSeconds{60};

private:
    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *self)
    {
        static_cast<SharedCurl *>(self)->m_locks[static_cast<size_t>(data) % kLocks].lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *self)
    {
        static_cast<SharedCurl *>(self)->m_locks[static_cast<size_t>(data) % kLocks].unlock();
    }

    static constexpr size_t kLocks = CURL_LOCK_DATA_LAST;
    std::array<std::mutex, kLocks> m_locks;
    CURLSH *m_share = nullptr;
};

SharedCurl &sharedCurl()
{
    static SharedCurl *instance = new SharedCurl; // intentionally never destroyed
    return *instance;
}

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

// Maps libcurl's failure to the URL error codes and texts users know from the exchange apps.
ApiError transportError(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return ApiError::transport(-1001, "The request timed out.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ApiError::transport(-1003, "A server with the specified hostname could not be found.");
    case CURLE_COULDNT_CONNECT:
        return ApiError::transport(-1004, "Could not connect to the server.");
    case CURLE_TOO_MANY_REDIRECTS:
        return ApiError::transport(-1007, "Too many HTTP redirects.");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return ApiError::transport(-1005, "The network connection was lost.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return ApiError::transport(-1200,
                                   "An SSL error has occurred and a secure connection to the server cannot be made.");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ApiError::badUrl();
    default:
        return ApiError::transport(-1, std::string("An unknown error occurred. (") + curl_easy_strerror(code) + ")");
    }
}

std::optional<int> retryAfter(CURL *handle)
{
    curl_header *header = nullptr;
    if (curl_easy_header(handle, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header)
        return std::nullopt;
    const std::string_view value(header->value);
    int seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (ec != std::errc() || end != value.data() + value.size() || seconds < 0)
        return std::nullopt; // the HTTP-date form is not used by the exchange
    return seconds;
}

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

} // namespace

HttpReply UrlSession::get(const std::string &url)
{
    SharedCurl &shared = sharedCurl();

    const std::unique_ptr<CURLU, CurlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        throw ApiError::badUrl();
    char *scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        throw ApiError::badUrl();
    const std::string schemeText(scheme);
    curl_free(scheme);
    if (schemeText != "https" && schemeText != "http")
        throw ApiError::badUrl();

    // One handle per thread, reset for each request: making a fresh one costs more than the
    // request itself on a kept-alive loopback connection.
    thread_local const std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle)
        throw ApiError::transport(-1, "An unknown error occurred.");
    CURL *h = handle.get();
    curl_easy_reset(h);
    HttpReply reply;
    curl_easy_setopt(h, CURLOPT_SHARE, shared.share());
    curl_easy_setopt(h, CURLOPT_CURLU, parsed.get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // The shared cache keeps as many idle connections as the market overview runs requests
    // at once, so its next burst reuses them instead of opening new ones.
    curl_easy_setopt(h, CURLOPT_MAXCONNECTS, 32L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, shared.connectSeconds.load());
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, shared.idleSeconds.load());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);

    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK)
        throw transportError(result);

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    if (reply.status == 429 || reply.status == 418)
        reply.retryAfterSeconds = retryAfter(h);
    return reply;
}

void UrlSession::setTimeouts(Timeouts timeouts)
{
    sharedCurl().connectSeconds = static_cast<long>(timeouts.connect.count());
    sharedCurl().idleSeconds = static_cast<long>(timeouts.idle.count());
}

UrlSession::Timeouts UrlSession::timeouts()
{
    return {std::chrono::seconds(sharedCurl().connectSeconds.load()),
            std::chrono::seconds(sharedCurl().idleSeconds.load())};
}

std::string percentEncodeQueryValue(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}
