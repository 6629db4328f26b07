#include "TestServer.h"

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {
// The exchange's own content type. The charset parameter also keeps the server from
// compressing replies, which would cost more than the request itself on loopback.
const char *const kContentType = "application/json;charset=UTF-8";
} // namespace

struct TestServer::State
{
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    unsigned generation = 0;
    bool stopping = false;
    std::map<std::string, Reply> replies;
    Handler handler;
    std::vector<std::string> targets;
    std::set<std::pair<std::string, int>> connections;
};

std::string TestServer::Request::query(const std::string &name) const
{
    const auto start = target.find('?');
    if (start == std::string::npos)
        return {};
    httplib::Params params;
    httplib::detail::parse_query_text(target.substr(start + 1), params);
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

TestServer::TestServer() : m_state(std::make_shared<State>())
{
    State &state = *m_state;
    state.server.set_keep_alive_max_count(1000000);
    // Headers and body go out in separate writes; without this, delayed ACKs add 40 ms a reply.
    state.server.set_tcp_nodelay(true);
    state.server.set_keep_alive_timeout(30);
    state.server.new_task_queue = [] { return new httplib::ThreadPool(32); };

    state.server.Get(".*", [&state](const httplib::Request &request, httplib::Response &response) {
        Request asked;
        asked.path = request.path;
        asked.target = request.target;
        Reply reply;
        unsigned generation = 0;
        {
            std::unique_lock lock(state.mutex);
            state.targets.push_back(request.target);
            state.connections.insert({request.remote_addr, request.remote_port});
            generation = state.generation;
            const auto canned = state.replies.find(request.path);
            if (canned != state.replies.end()) {
                reply = canned->second;
            } else if (state.handler) {
                const Handler handler = state.handler;
                lock.unlock();
                reply = handler(asked);
                // What the handler did is published under the lock before its reply goes out:
                // ThreadSanitizer cannot see the hand-over through the server library's socket
                // writes, so a test's next call of this server is what orders it after them.
                lock.lock();
            } else {
                reply.status = 404;
                reply.body = "not found";
            }
        }
        if (reply.delay.count() > 0) {
            std::unique_lock lock(state.mutex);
            state.wake.wait_for(lock, reply.delay,
                                [&] { return state.stopping || state.generation != generation; });
        }
        response.status = reply.status;
        for (const auto &[name, value] : reply.headers)
            response.set_header(name, value);
        if (reply.dropAfterHeaders) {
            const std::string body = reply.body.empty() ? std::string(64, 'x') : reply.body;
            response.set_content_provider(body.size(), kContentType,
                                          [body](size_t offset, size_t, httplib::DataSink &sink) {
                                              if (offset == 0)
                                                  sink.write(body.data(), body.size() / 2);
                                              return false; // closes the connection mid-body
                                          });
            return;
        }
        response.set_content(reply.body, kContentType);
    });

    state.port = state.server.bind_to_any_port("127.0.0.1");
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so wait for it.
    while (!state.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    m_state->server.stop();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

std::string TestServer::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(m_state->port);
}

int TestServer::port() const
{
    return m_state->port;
}

void TestServer::setReply(const std::string &path, Reply reply)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->replies[path] = std::move(reply);
}

void TestServer::setHandler(Handler handler)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->handler = std::move(handler);
}

void TestServer::reset()
{
    {
        const std::lock_guard lock(m_state->mutex);
        ++m_state->generation;
        m_state->replies.clear();
        m_state->handler = nullptr;
        m_state->targets.clear();
        m_state->connections.clear();
    }
    m_state->wake.notify_all();
}

std::vector<std::string> TestServer::targets() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->targets;
}

int TestServer::connectionCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->connections.size());
}
