/*
 * Runs an HTTP server on loopback from its own thread and sends every GET to State::handle. Under
 * one mutex, handle records the request, asks the rate limiter, takes any fault and draws jitter.
 * It then builds the reply without the lock, waits until the reply is due, and for silent faults
 * waits further until the faults change or the exchange stops. Finally it either sends the reply
 * or closes the connection partway through the body. The server callbacks hold State by reference,
 * so the destructor wakes every waiter, stops the server and joins its thread before State can go.
 * Expected results come from the market once each, through call_once.
 */
#include "LocalExchange.h"

#include "LocalExchangeRateLimiter.h"
#include "LocalExchangeReplies.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// The exchange's content type. The charset parameter also keeps the server from
// compressing replies, which would cost more than the request itself on loopback.
const char *const kContentType = "application/json;charset=UTF-8";

// The reply thread sleeps until this long before the due time and then yields until it arrives.
constexpr std::chrono::microseconds kWakeEarly{700};

// One thread per connection, so a slow, delayed or silent reply never holds up another
// client's requests (a fixed pool would queue them and add to every latency).
class ConnectionThreads : public httplib::TaskQueue
{
public:
    // Finished workers are joined first, so the list holds only live threads. The flag is shared
    // because the thread keeps it after the Worker has moved within the vector.
    void enqueue(std::function<void()> fn) override
    {
        const std::lock_guard lock(m_mutex);
        reapFinished();
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_workers.push_back({std::thread([fn = std::move(fn), done] {
                                 fn();
                                 done->store(true);
                             }),
                             done});
    }

    // The workers are taken out under the lock but joined outside it, so enqueue is not blocked
    // while replies finish.
    void shutdown() override
    {
        std::vector<Worker> workers;
        {
            const std::lock_guard lock(m_mutex);
            workers.swap(m_workers);
        }
        for (Worker &w : workers)
            w.thread.join();
    }

private:
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void reapFinished()
    {
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            // A set flag means fn has returned, so this join waits only for the thread to exit.
            if (it->done->load()) {
                it->thread.join();
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::vector<Worker> m_workers;
};

std::string brokenBody(const std::string &normal, LocalExchange::Fault::Body kind)
{
    using Body = LocalExchange::Fault::Body;
    switch (kind) {
    // For example, "[1]" becomes "[,,1]".
    case Body::Malformed:
        // Two commas right after the opening bracket: invalid for every JSON reader.
        return normal.empty() ? std::string("{,,") : normal.substr(0, 1) + ",," + normal.substr(1);
    case Body::Truncated:
        // A 10-byte body keeps its first 5 bytes.
        return normal.substr(0, normal.size() / 2);
    case Body::Empty:
        return {};
    case Body::EmptyArray:
        return "[]";
    case Body::NonUtf8: {
        // Bytes that are never valid UTF-8, inside the first string of the reply.
        std::string body = normal.empty() ? std::string("\"\"") : normal;
        const size_t quote = body.find('"');
        // With no quote in the body the bytes go at the start. An empty body becomes an empty
        // string with the bytes inside it.
        body.insert(quote == std::string::npos ? 0 : quote + 1, "\xC3\x28\xFF\xFE");
        return body;
    }
    case Body::Normal:
    // These two are handled by the caller, which may put an error body in place of the normal one.
    case Body::ExchangeError:
        break;
    }
    return normal;
}

// Ends this process's server-side connections on `port`. Idle kept-alive connections would
// otherwise hold the server's shutdown for the whole keep-alive timeout. shutdown() leaves
// the descriptors open, so the server's own threads still close each one exactly once.
void shutDownConnectionsOn(int port)
{
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return;
    while (const dirent *entry = readdir(fds)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // This skips "." and "..", whose names do not parse whole, and the directory's own
        // descriptor.
        if (*end != '\0' || fd == dirfd(fds))
            continue;
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // getsockname fails on descriptors that are not sockets. getpeername fails on the
        // listening socket, which has no peer, so only accepted connections remain.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr *>(&local), &localSize) != 0 ||
            local.ss_family != AF_INET ||
            getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr *>(&peer), &peerSize) != 0)
            continue;
        // Matching the local port picks the server's ends. This process's client sockets have the
        // port as their peer and are left alone.
        if (ntohs(reinterpret_cast<const sockaddr_in &>(local).sin_port) == port)
            ::shutdown(static_cast<int>(fd), SHUT_RDWR);
    }
    closedir(fds);
}

} // namespace

struct LocalExchange::State
{
    // The jitter generator is seeded from a value derived from the seed, so the same seed gives
    // the same sequence of draws.
    explicit State(const Options &o)
        : options(o),
          market(SyntheticMarket::Options{o.seed, o.contracts, o.nowMs}),
          replies(market),
          limiter({o.weightPerMinute, o.dataRequestsPerFiveMinutes, o.requestsToleratedWhileLimited, o.banSeconds}),
          jitter(o.seed ^ 0x6a6974746572ULL),
          start(std::chrono::steady_clock::now())
    {
    }

    Options options;
    SyntheticMarket market;
    LocalExchangeReplies replies;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // The first socket the server sets up. The constructor raises its backlog.
    int listenSocket = -1;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Silent replies wait for this to differ from the value they saw on arrival, so any setFault
    // or clearFaults releases all of them, whatever path they are on.
    unsigned generation = 0; // changes whenever faults change, releasing silent replies
    std::vector<std::pair<std::string, Fault>> faults;
    std::vector<RecordedRequest> requests;
    // Remote address and port pairs, so each connection is counted once however many requests it
    // carries.
    std::set<std::pair<std::string, int>> connections;
    LocalExchangeRateLimiter limiter;
    std::mt19937_64 jitter;
    // Added to the limiter's time only, so a test can move past a refusal window without waiting.
    int64_t clockOffsetMs = 0;
    const std::chrono::steady_clock::time_point start;

    // The market never changes, so each expected result is worked out once, on first use.
    template <typename T>
    struct Lazy
    {
        std::once_flag once;
        T value;
    };
    Lazy<std::vector<std::string>> holdings, fundingRates, buyingOpportunities;
    Lazy<ExpectedOverview> overview;
    template <typename T, typename Make>
    const T &lazily(Lazy<T> &lazy, Make make)
    {
        // Concurrent first calls run make once, and the others wait for its result.
        std::call_once(lazy.once, [&] { lazy.value = make(); });
        return lazy.value;
    }

    int64_t elapsedMs(std::chrono::steady_clock::time_point t) const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - start).count();
    }

    // The fault for one request, consuming one of its times; under the lock.
    std::optional<Fault> takeFault(const std::string &path, const std::string &symbol)
    {
        // A symbol-specific fault beats a general one, the exact path beats "*".
        auto best = faults.end();
        int bestScore = -1;
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            const Fault &f = it->second;
            if ((it->first != path && it->first != "*") || (!f.symbol.empty() && f.symbol != symbol))
                continue;
            // For example, a "*" fault for one symbol scores 2 and beats the exact path's general
            // fault, which scores 1. On equal scores the earlier fault in the list is kept.
            const int score = (f.symbol.empty() ? 0 : 2) + (it->first == path ? 1 : 0);
            if (score > bestScore) {
                best = it;
                bestScore = score;
            }
        }
        if (best == faults.end())
            return std::nullopt;
        // While after is above zero, a matching request uses up one of these passes and is
        // answered normally. Its times are not touched.
        if (best->second.after > 0) {
            --best->second.after;
            return std::nullopt;
        }
        // The fault is copied before it may be erased. A times of -1 never reaches zero, so that
        // fault stays until replaced or cleared.
        Fault fault = best->second;
        if (best->second.times > 0 && --best->second.times == 0)
            faults.erase(best);
        return fault;
    }

    void handle(const httplib::Request &request, httplib::Response &response);
};

void LocalExchange::State::handle(const httplib::Request &request, httplib::Response &response)
{
    const auto arrival = std::chrono::steady_clock::now();
    LocalExchangeReplies::Query query;
    for (const auto &[name, value] : request.params)
        query.emplace(name, value); // the first value of a repeated parameter, as the exchange reads it
    const auto symbolIt = query.find("symbol");
    const std::string symbol = symbolIt == query.end() ? std::string() : symbolIt->second;
    const size_t questionMark = request.target.find('?');

    std::optional<Fault> fault;
    LocalExchangeRateLimiter::Decision limit;
    int jitterMs = 0;
    size_t recordIndex = 0;
    unsigned generationAtArrival = 0;
    {
        const std::lock_guard lock(mutex);
        RecordedRequest record;
        record.path = request.path;
        record.query = questionMark == std::string::npos ? std::string() : request.target.substr(questionMark + 1);
        record.target = request.target;
        record.atMs = elapsedMs(arrival);
        record.symbol = symbol;
        // An index rather than a pointer is kept, because other threads' push_back calls may move
        // the vector's elements.
        recordIndex = requests.size();
        requests.push_back(std::move(record));
        connections.insert({request.remote_addr, request.remote_port});
        // The request is charged even when a fault or the limiter refuses it.
        limit = limiter.admit(request.path, LocalExchangeRateLimiter::requestWeight(request.path, query),
                              elapsedMs(arrival) + clockOffsetMs, options.rateLimits);
        fault = takeFault(request.path, symbol);
        if (options.jitterMs > 0)
            jitterMs = static_cast<int>(jitter() % static_cast<uint64_t>(options.jitterMs + 1));
        generationAtArrival = generation;
    }

    ExchangeReply reply;
    std::optional<int> retryAfter;
    // A refused request gets the limiter's error. The fault taken above is still used up, and its
    // delay, silence and drop still apply.
    if (limit.status != 200) {
        reply = {limit.status, LocalExchangeReplies::errorBodyForStatus(limit.status)};
        retryAfter = limit.retryAfterSeconds;
    } else {
        reply = replies.answer(request.path, query);
        if (fault) {
            if (fault->status != 0)
                reply.status = fault->status;
            // For example, status=429 with the normal body sends 429 with the error body for 429.
            // ExchangeError with no error status keeps status 200 and uses the body for 400.
            if (fault->body == Fault::Body::ExchangeError ||
                (fault->body == Fault::Body::Normal && fault->status != 0 && fault->status != 200))
                reply.body = LocalExchangeReplies::errorBodyForStatus(reply.status == 200 ? 400 : reply.status);
            else
                reply.body = brokenBody(reply.body, fault->body);
            if (fault->retryAfterSeconds)
                retryAfter = fault->retryAfterSeconds;
        }
    }

    // The total wait is the latency plus the jitter plus the fault's delay, counted from arrival.
    const auto due = arrival + std::chrono::milliseconds(options.latencyMs + jitterMs + (fault ? fault->delayMs : 0));
    bool abandon = false;
    {
        std::unique_lock lock(mutex);
        // Sleep until shortly before the reply is due, then yield until it is: a thread woken
        // from a long sleep often runs late, which would add to every injected latency.
        if (wake.wait_until(lock, due - kWakeEarly, [&] { return stopping; }) == false) {
            lock.unlock();
            while (std::chrono::steady_clock::now() < due)
                std::this_thread::yield();
            lock.lock();
        }
        if (fault && fault->silent)
            wake.wait(lock, [&] { return stopping || generation != generationAtArrival; });
        abandon = stopping;
        // A reply abandoned at shutdown or dropped is recorded as status 0, since no full reply is
        // sent.
        requests[recordIndex].status = abandon ? 0 : reply.status;
        if (fault && fault->drop)
            requests[recordIndex].status = 0;
    }

    response.status = reply.status;
    response.set_header("X-MBX-USED-WEIGHT-1M", std::to_string(limit.usedWeight));
    if (retryAfter)
        response.set_header("Retry-After", std::to_string(*retryAfter));
    if (abandon || (fault && fault->drop)) {
        // A body of fewer than 2 bytes has no first half to send, so 64 spaces stand in. Half of
        // them go out before the cut.
        const std::string body = reply.body.size() < 2 ? std::string(64, ' ') : reply.body;
        // The declared length is the whole body, so the client sees the connection close short of
        // it.
        response.set_content_provider(body.size(), kContentType, [body](size_t offset, size_t, httplib::DataSink &sink) {
            if (offset == 0)
                sink.write(body.data(), body.size() / 2);
            return false; // closes the connection mid-body
        });
        return;
    }
    response.set_content(reply.body, kContentType);
}

LocalExchange::LocalExchange(Options options) : m_state(std::make_shared<State>(options))
{
    State &state = *m_state;
    // A count this large keeps the server from closing a connection after a fixed number of
    // requests.
    state.server.set_keep_alive_max_count(1000000);
    state.server.set_keep_alive_timeout(5);
    // Headers and body go out in separate writes; without this, delayed ACKs add 40 ms a reply.
    state.server.set_tcp_nodelay(true);
    state.server.new_task_queue = [] { return new ConnectionThreads(); };
    // The library's own options share the port with other processes (SO_REUSEPORT); a fixed
    // port must be this exchange's alone.
    state.server.set_socket_options([&state](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Only the first socket seen is kept as the listening one.
        if (state.listenSocket < 0)
            state.listenSocket = sock;
    });
    state.server.Get(".*", [&state](const httplib::Request &request, httplib::Response &response) {
        state.handle(request, response);
    });
    // A fixed port that cannot be bound gives -1, and the constructor throws.
    state.port = options.port > 0 ? (state.server.bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                                  : state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port));
    // The library listens with a backlog of 5: a burst of concurrent connects (the market
    // overview's) would lose SYNs and wait a second for each retry.
    ::listen(state.listenSocket, SOMAXCONN);
    // The thread refers to State owned by m_state. The destructor joins it before State can be
    // freed.
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so wait for it.
    while (!state.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalExchange::~LocalExchange()
{
    {
        const std::lock_guard lock(m_state->mutex);
        // Set under the lock before notifying, so no handler can check the flag and then miss the
        // wake.
        m_state->stopping = true;
    }
    // This releases handlers waiting out a delay or a silent fault, so the server's stop and join
    // below do not wait on them.
    m_state->wake.notify_all();
    m_state->server.stop();
    shutDownConnectionsOn(m_state->port);
    if (m_state->thread.joinable())
        m_state->thread.join();
}

std::string LocalExchange::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(m_state->port);
}

int LocalExchange::port() const
{
    return m_state->port;
}

void LocalExchange::setFault(const std::string &path, Fault fault)
{
    {
        const std::lock_guard lock(m_state->mutex);
        auto &faults = m_state->faults;
        // A fault with the same path and symbol is replaced. Faults for other symbols of the path
        // stay.
        faults.erase(std::remove_if(faults.begin(), faults.end(),
                                    [&](const auto &f) { return f.first == path && f.second.symbol == fault.symbol; }),
                     faults.end());
        // A times of 0 only removes the existing fault.
        if (fault.times != 0)
            faults.emplace_back(path, std::move(fault));
        ++m_state->generation;
    }
    // Notified after the lock is released. Waiting silent replies compare generations and are
    // answered.
    m_state->wake.notify_all();
}

void LocalExchange::clearFaults()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->faults.clear();
        ++m_state->generation;
    }
    m_state->wake.notify_all();
}

std::optional<LocalExchange::Fault> LocalExchange::parseFault(const std::string &text)
{
    Fault fault;
    const auto toInt = [](const std::string &digits, int &out) {
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        // The whole value must be digits, with an optional leading minus, so "5s" or an empty
        // value is rejected.
        return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
    };
    size_t start = 0;
    // Empty items are skipped, so "drop,,silent" and a trailing comma parse. Empty text gives a
    // default Fault. With "drop", the item ends at 4 and start becomes 5, which ends the loop.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        if (item.empty())
            continue;
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        int number = 0;
        if (name == "drop" && value.empty()) {
            fault.drop = true;
        } else if (name == "silent" && value.empty()) {
            fault.silent = true;
        } else if (name == "status" && toInt(value, number) && number >= 100 && number <= 599) {
            fault.status = number;
        } else if ((name == "retry-after" || name == "retry") && toInt(value, number) && number >= 0) {
            fault.retryAfterSeconds = number;
        } else if (name == "delay" && toInt(value, number) && number >= 0) {
            fault.delayMs = number;
        } else if (name == "times" && toInt(value, number) && number >= -1) {
            fault.times = number;
        } else if (name == "after" && toInt(value, number) && number >= 0) {
            fault.after = number;
        } else if (name == "symbol" && !value.empty()) {
            fault.symbol = value;
        } else if (name == "body") {
            static const std::map<std::string, Fault::Body> kBodies = {
                {"normal", Fault::Body::Normal},       {"error", Fault::Body::ExchangeError},
                {"malformed", Fault::Body::Malformed}, {"truncated", Fault::Body::Truncated},
                {"empty", Fault::Body::Empty},         {"non-utf8", Fault::Body::NonUtf8},
                {"empty-array", Fault::Body::EmptyArray},
            };
            const auto it = kBodies.find(value);
            if (it == kBodies.end())
                return std::nullopt;
            fault.body = it->second;
        } else {
            // Any unknown name, or a value out of range, rejects the whole text.
            return std::nullopt;
        }
    }
    return fault;
}

std::vector<LocalExchange::RecordedRequest> LocalExchange::requests() const
{
    const std::lock_guard lock(m_state->mutex);
    // A copy, so callers can read it while requests keep arriving.
    return m_state->requests;
}

int LocalExchange::requestCount(const std::string &path, const std::string &symbol) const
{
    const std::lock_guard lock(m_state->mutex);
    return static_cast<int>(std::count_if(m_state->requests.begin(), m_state->requests.end(), [&](const auto &r) {
        // An empty symbol counts every request of the path.
        return r.path == path && (symbol.empty() || r.symbol == symbol);
    }));
}

void LocalExchange::clearRequests()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->requests.clear();
    // Connections are cleared with the requests, so connectionCount starts again from zero.
    m_state->connections.clear();
}

int LocalExchange::connectionCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->connections.size());
}

void LocalExchange::advanceRateLimitClock(int64_t milliseconds)
{
    const std::lock_guard lock(m_state->mutex);
    // Offsets add up across calls.
    m_state->clockOffsetMs += milliseconds;
}

const SyntheticMarket &LocalExchange::market() const
{
    return m_state->market;
}

SyntheticMarketExpectations LocalExchange::expectations() const
{
    // A new expectations object is built from the market on each call.
    return SyntheticMarketExpectations(m_state->market);
}

namespace {

template <typename Row>
std::vector<std::string> symbolsOf(const std::vector<Row> &rows)
{
    std::vector<std::string> symbols;
    for (const Row &row : rows)
        symbols.push_back(row.symbol);
    return symbols;
}

} // namespace

std::vector<std::string> LocalExchange::expectedHoldingsSymbols() const
{
    // Worked out once and then copied to the caller.
    return m_state->lazily(m_state->holdings, [&] { return symbolsOf(expectations().holdings()); });
}

std::vector<std::string> LocalExchange::expectedFundingRateSymbols() const
{
    return m_state->lazily(m_state->fundingRates, [&] { return symbolsOf(expectations().fundingRates()); });
}

std::vector<std::string> LocalExchange::expectedBuyingOpportunitySymbols() const
{
    return m_state->lazily(m_state->buyingOpportunities, [&] { return symbolsOf(expectations().buyingOpportunities()); });
}

LocalExchange::ExpectedOverview LocalExchange::expectedMarketOverview() const
{
    return m_state->lazily(m_state->overview, [&] { return expectations().marketOverview(); });
}
