#include "UrlSession.h"

#include "ApiError.h"
#include "BaseUrlRules.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// What a UrlSessionScope holds: libcurl itself and the share handle with the DNS and TLS
// session caches every request uses, and the count of threads whose transfer handles are
// attached to it. Live connections are not shared: libcurl does not support one connection
// cache used by threads that transfer at the same time, so each thread's multi handle keeps
// its own connections (a sequential scan runs on one thread and so still reuses one).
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
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    // Only once no transfer handle is attached (each closed its own connections), then libcurl.
    ~SharedCurl()
    {
        curl_share_cleanup(m_share);
        curl_global_cleanup();
    }
    SharedCurl(const SharedCurl &) = delete;
    SharedCurl &operator=(const SharedCurl &) = delete;

    CURLSH *share() const { return m_share; }

    void attach()
    {
        const std::lock_guard lock(m_handlesMutex);
        ++m_attachedThreads;
    }
    void detach()
    {
        const std::lock_guard lock(m_handlesMutex);
        --m_attachedThreads;
    }
    bool attached() const
    {
        const std::lock_guard lock(m_handlesMutex);
        return m_attachedThreads > 0;
    }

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
    mutable std::mutex m_handlesMutex;
    int m_attachedThreads = 0;
};

// The open scope's session; null while none is open.
std::atomic<SharedCurl *> g_session{nullptr};

struct SessionTimeouts
{
    std::atomic<long> connectSeconds{30};
    std::atomic<long> idleSeconds{60};
    std::atomic<long> totalSeconds{30};
};

SessionTimeouts &sessionTimeouts()
{
    static SessionTimeouts timeouts;
    return timeouts;
}

SharedCurl &openSession()
{
    SharedCurl *session = g_session.load();
    if (!session) {
        std::fputs("A request was made with no UrlSessionScope open: main() opens one before any request.\n", stderr);
        std::abort();
    }
    return *session;
}

// Idle connections a thread keeps: its requests all go to one exchange, and a redirect may
// leave a second connection open beside the first.
constexpr long kMaxIdleConnections = 4;

// One transfer handle and one multi handle per thread, reused for each request: making
// fresh ones costs more than the request itself on a kept-alive loopback connection. The
// multi handle's poll can be woken from another thread, which is how a stop ends a
// request that is waiting for bytes. Released when the thread ends (or closes the session).
struct ThreadCurl
{
    explicit ThreadCurl(SharedCurl &session) : session(session), multi(curl_multi_init()), easy(curl_easy_init())
    {
        session.attach();
        if (multi)
            curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
    }
    ~ThreadCurl()
    {
        if (multi)
            curl_multi_cleanup(multi);
        if (easy)
            curl_easy_cleanup(easy);
        session.detach();
    }
    ThreadCurl(const ThreadCurl &) = delete;
    ThreadCurl &operator=(const ThreadCurl &) = delete;

    SharedCurl &session;
    CURLM *multi = nullptr;
    CURL *easy = nullptr;
};

thread_local std::unique_ptr<ThreadCurl> t_curl;

ThreadCurl &threadCurl(SharedCurl &session)
{
    // Handles of an earlier session (left in place because this thread outlived it) are not reused.
    if (!t_curl || &t_curl->session != &session)
        t_curl = std::make_unique<ThreadCurl>(session);
    return *t_curl;
}

thread_local RequestStopScope *t_innermostScope = nullptr;

// What one transfer (one hop of a redirect chain) received, and why it was cut short.
struct Hop
{
    std::string body;
    bool bodyTooLarge = false;
    size_t headerBytes = 0;
    bool headersTooLarge = false;
    bool inHeaders = true; // no blank line has ended the current header block yet
};

size_t onHeader(char *data, size_t size, size_t count, void *target)
{
    Hop &hop = *static_cast<Hop *>(target);
    const size_t length = size * count;
    hop.headerBytes += length;
    if (hop.headerBytes > UrlSession::kMaxHeaderBytes) {
        hop.headersTooLarge = true;
        return 0;
    }
    const bool blank = (length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n');
    hop.inHeaders = !blank;
    return length;
}

size_t onBody(char *data, size_t size, size_t count, void *target)
{
    Hop &hop = *static_cast<Hop *>(target);
    const size_t length = size * count;
    if (length > UrlSession::kMaxReplyBytes - hop.body.size()) {
        hop.bodyTooLarge = true;
        return 0;
    }
    // Grow geometrically but never past the cap, and keep the padding the decoders read.
    const size_t wanted = hop.body.size() + length + UrlSession::kBodyPadding;
    if (wanted > hop.body.capacity()) {
        hop.body.reserve(std::min(std::max(wanted, hop.body.capacity() * 2),
                                  UrlSession::kMaxReplyBytes + UrlSession::kBodyPadding));
    }
    hop.body.append(data, length);
    return length;
}

ApiError timedOut()
{
    return ApiError::transport(ApiError::kTimedOutCode, "The request timed out.");
}

ApiError redirectRefused(const std::string &why)
{
    return ApiError::transport(ApiError::kRedirectRefusedCode,
                               "The server redirected the request " + why + "; the redirect was not followed.");
}

// Maps libcurl's failure of one transfer to this client's URL-domain codes and texts.
ApiError transportError(CURLcode code, const Hop &hop)
{
    if (hop.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return ApiError::transport(ApiError::kReplyTooLargeCode, "The response exceeded the maximum allowed size.");
    // libcurl reports a single header line over its own limit as running out of memory.
    if (hop.headersTooLarge || (code == CURLE_OUT_OF_MEMORY && hop.inHeaders)) {
        return ApiError::transport(ApiError::kReplyTooLargeCode,
                                   "The response headers exceeded the maximum allowed size.");
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return timedOut();
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ApiError::transport(ApiError::kCannotFindHostCode,
                                   "A server with the specified hostname could not be found.");
    case CURLE_COULDNT_CONNECT:
        return ApiError::transport(ApiError::kCannotConnectCode, "Could not connect to the server.");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
        return ApiError::transport(ApiError::kConnectionLostCode, "The network connection was lost.");
    // The URL was checked before sending, so these come from the reply: an HTTP/0.9 reply
    // or a status line that is not HTTP.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        return ApiError::transport(ApiError::kBadServerReplyCode, "The server's reply is not valid HTTP.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return ApiError::transport(ApiError::kSecureConnectionFailedCode,
                                   "An SSL error has occurred and a secure connection to the server cannot be made.");
    case CURLE_URL_MALFORMAT:
        return ApiError::badUrl();
    default:
        return ApiError::transport(ApiError::kUnknownCode,
                                   std::string("An unknown error occurred. (") + curl_easy_strerror(code) + ")");
    }
}

// Seconds from a Retry-After value: a non-negative whole number, capped at the longest ban.
// Anything else (a date, a sign, a fraction, a number past 64 bits) gives none.
std::optional<int> retryAfterSeconds(std::string_view value)
{
    uint64_t seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return static_cast<int>(std::min<uint64_t>(seconds, UrlSession::kMaxRetryAfterSeconds));
}

std::optional<int> retryAfter(CURL *handle)
{
    curl_header *header = nullptr;
    if (curl_easy_header(handle, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header)
        return std::nullopt;
    return retryAfterSeconds(header->value);
}

// An http or https URL without user info, as libcurl reads it; none when it is not one.
std::optional<UrlParts> requestUrl(const std::string &text)
{
    std::optional<UrlParts> parts = BaseUrlRules::parse(text);
    if (!parts || (parts->scheme != "https" && parts->scheme != "http") || parts->host.empty() || parts->userInfo)
        return std::nullopt;
    return parts;
}

// Wakes a thread's transfer loop when any of its open stop scopes is asked to stop.
class StopWakers
{
public:
    StopWakers(const std::vector<std::stop_token> &tokens, CURLM *multi)
    {
        for (const std::stop_token &token : tokens)
            m_callbacks.emplace_back(token, Wake{multi});
    }

private:
    struct Wake
    {
        CURLM *multi;
        void operator()() const noexcept { curl_multi_wakeup(multi); }
    };
    std::list<std::stop_callback<Wake>> m_callbacks;
};

enum class TransferEnd { Finished, Stopped };

// Runs the prepared transfer on this thread's multi handle until it finishes or a stop scope
// is asked to stop. libcurl's own timeouts keep applying.
TransferEnd runTransfer(ThreadCurl &curl, CURLcode &result)
{
    result = CURLE_OK;
    if (curl_multi_add_handle(curl.multi, curl.easy) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        return TransferEnd::Finished;
    }
    TransferEnd end = TransferEnd::Finished;
    for (bool done = false; !done;) {
        if (RequestStopScope::stopRequested()) {
            end = TransferEnd::Stopped;
            break;
        }
        int running = 0;
        if (curl_multi_perform(curl.multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(curl.multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl.easy) {
                result = message->data.result;
                done = true;
            }
        }
        if (!done && running == 0) {
            result = CURLE_GOT_NOTHING;
            break;
        }
        if (!done)
            curl_multi_poll(curl.multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(curl.multi, curl.easy);
    return end;
}

} // namespace

RequestStopScope::RequestStopScope(std::stop_token stop) : m_stop(std::move(stop)), m_outer(t_innermostScope)
{
    t_innermostScope = this;
}

RequestStopScope::~RequestStopScope()
{
    t_innermostScope = m_outer;
}

std::vector<std::stop_token> RequestStopScope::openStopTokens()
{
    std::vector<std::stop_token> tokens;
    for (const RequestStopScope *scope = t_innermostScope; scope; scope = scope->m_outer)
        tokens.push_back(scope->m_stop);
    return tokens;
}

bool RequestStopScope::stopRequested()
{
    for (const RequestStopScope *scope = t_innermostScope; scope; scope = scope->m_outer) {
        if (scope->m_stop.stop_requested())
            return true;
    }
    return false;
}

HttpReply UrlSession::get(const std::string &url)
{
    if (RequestStopScope::stopRequested())
        throw ApiError::cancelled();
    const std::optional<UrlParts> origin = requestUrl(url);
    if (!origin)
        throw ApiError::badUrl();
    UrlParts current = *origin;

    SharedCurl &shared = openSession();
    ThreadCurl &curl = threadCurl(shared);
    if (!curl.easy || !curl.multi)
        throw ApiError::transport(ApiError::kUnknownCode, "An unknown error occurred.");
    const StopWakers wakers(RequestStopScope::openStopTokens(), curl.multi);

    const SessionTimeouts &limits = sessionTimeouts();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.totalSeconds.load());
    std::set<std::string> visited{url};
    for (int redirects = 0;; ++redirects) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw timedOut();

        CURL *h = curl.easy;
        curl_easy_reset(h);
        Hop hop;
        curl_easy_setopt(h, CURLOPT_SHARE, shared.share());
        // The URL as libcurl wrote back what it read, so the transfer goes where the rules looked.
        curl_easy_setopt(h, CURLOPT_URL, current.url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
        // Each redirect is checked here before it is followed.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds.load());
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.idleSeconds.load());
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        // Refuses an announced length over the cap before any of the body arrives.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &hop);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &hop);

        CURLcode result = CURLE_OK;
        if (runTransfer(curl, result) == TransferEnd::Stopped)
            throw ApiError::cancelled();
        if (result != CURLE_OK)
            throw transportError(result, hop);

        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        char *location = nullptr;
        if (redirect && curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            const std::string target(location);
            std::optional<UrlParts> next = BaseUrlRules::parse(target);
            if (const std::optional<std::string> why = BaseUrlRules::redirectProblem(*origin, next))
                throw redirectRefused(*why);
            if (redirects == kMaxRedirects || !visited.insert(target).second)
                throw ApiError::transport(ApiError::kTooManyRedirectsCode, "Too many HTTP redirects.");
            current = std::move(*next);
            continue;
        }

        HttpReply reply;
        reply.status = static_cast<int>(status);
        reply.body = std::move(hop.body);
        if (reply.status == 429 || reply.status == 418)
            reply.retryAfterSeconds = retryAfter(h);
        return reply;
    }
}

void UrlSession::setTimeouts(Timeouts timeouts)
{
    SessionTimeouts &limits = sessionTimeouts();
    limits.connectSeconds = static_cast<long>(timeouts.connect.count());
    limits.idleSeconds = static_cast<long>(timeouts.idle.count());
    limits.totalSeconds = static_cast<long>(timeouts.total.count());
}

UrlSession::Timeouts UrlSession::timeouts()
{
    const SessionTimeouts &limits = sessionTimeouts();
    return {std::chrono::seconds(limits.connectSeconds.load()), std::chrono::seconds(limits.idleSeconds.load()),
            std::chrono::seconds(limits.totalSeconds.load())};
}

UrlSessionScope::UrlSessionScope()
{
    if (g_session.load()) {
        std::fputs("A UrlSessionScope was opened while another one is open.\n", stderr);
        std::abort();
    }
    g_session = new SharedCurl;
}

UrlSessionScope::~UrlSessionScope()
{
    SharedCurl *session = g_session.exchange(nullptr);
    t_curl.reset();
    if (session->attached()) {
        // Left in place for the threads still holding handles; they may yet use them.
        std::fputs("The HTTP session closed while request threads still run; libcurl stays set up.\n", stderr);
        return;
    }
    delete session;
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
