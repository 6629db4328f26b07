/*
 * Runs a loopback TCP server that hands every connection to a script supplied by the test. An
 * acceptor thread takes connections and starts one worker thread for each. The worker reads the
 * request head, runs the script through a Connection that can send bytes and pause, then closes
 * the socket. Counters, the open-socket set and the worker list live in State under one mutex, and
 * its condition variable wakes both waiting tests and pausing scripts. Destruction stops
 * accepting, shuts open sockets so scripts end, then joins every thread.
 */
#include "MisbehavingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

// Held by shared_ptr and captured by reference in every thread. It stays valid because the
// destructor joins all threads before m_state is released.
struct MisbehavingServer::State
{
    Script script;
    int listener = -1;
    int port = 0;
    std::thread acceptor;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::set<int> openSockets;
    std::vector<std::thread> workers;
    int requests = 0;
    int runningScripts = 0;
    size_t bytesSent = 0;

    void serve(int socket);
};

namespace {

class SocketConnection : public MisbehavingServer::Connection
{
public:
    SocketConnection(int socket, std::string request, std::mutex &mutex, std::condition_variable &changed,
                     const bool &stopping, size_t &bytesSent)
        : m_socket(socket), m_request(std::move(request)), m_mutex(mutex), m_changed(changed), m_stopping(stopping),
          m_bytesSent(bytesSent)
    {
    }

    const std::string &request() const override { return m_request; }

    // Loops over partial sends. MSG_NOSIGNAL makes a closed peer return an error instead of
    // raising SIGPIPE. Returns false once the peer is gone or the destructor has shut the socket
    // down.
    bool send(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            {
                const std::lock_guard lock(m_mutex);
                // Counted per chunk, so bytesSent() reflects partial deliveries while a script is
                // still running.
                m_bytesSent += static_cast<size_t>(sent);
            }
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    bool pause(std::chrono::milliseconds duration) override
    {
        std::unique_lock lock(m_mutex);
        // Returns true after the full duration and false as soon as the server is stopping, so
        // scripts can end early.
        return !m_changed.wait_for(lock, duration, [&] { return m_stopping; });
    }

private:
    int m_socket;
    std::string m_request;
    std::mutex &m_mutex;
    std::condition_variable &m_changed;
    const bool &m_stopping;
    size_t &m_bytesSent;
};

// Reads up to the blank line that ends a request head; empty when the client left first.
std::string readRequestHead(int socket)
{
    std::string head;
    char buffer[4096];
    // Stops at the end of the head or after about 64 KiB; an overlong head without a blank line is
    // returned as it stands.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
        if (received <= 0)
            return {};
        head.append(buffer, static_cast<size_t>(received));
    }
    return head;
}

} // namespace

void MisbehavingServer::State::serve(int socket)
{
    const std::string head = readRequestHead(socket);
    // A client that closed before finishing its head is not counted, and no script runs for it.
    if (!head.empty()) {
        {
            const std::lock_guard lock(mutex);
            ++requests;
            ++runningScripts;
        }
        // Wakes waitForRequests and waitUntilScriptsEnd.
        changed.notify_all();
        SocketConnection connection(socket, head, mutex, changed, stopping, bytesSent);
        script(connection);
        {
            const std::lock_guard lock(mutex);
            --runningScripts;
        }
        changed.notify_all();
    }
    {
        const std::lock_guard lock(mutex);
        // The socket is removed under the lock before close, so the destructor never shuts down a
        // descriptor number that has been reused.
        openSockets.erase(socket);
    }
    ::close(socket);
}

MisbehavingServer::MisbehavingServer(Script script) : m_state(std::make_shared<State>())
{
    State &state = *m_state;
    state.script = std::move(script);
    state.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // A zero port lets the system pick a free one; getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (state.listener < 0 || ::bind(state.listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(state.listener, 16) != 0 ||
        ::getsockname(state.listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("MisbehavingServer: cannot listen on loopback");
    state.port = ntohs(address.sin_port);
    state.acceptor = std::thread([&state] {
        for (;;) {
            const int socket = ::accept(state.listener, nullptr, nullptr);
            if (socket < 0)
                return; // the listener was shut down
            // stopping is checked under the same lock the destructor sets it under, so no worker
            // is added once shutdown has begun.
            const std::lock_guard lock(state.mutex);
            if (state.stopping) {
                ::close(socket);
                return;
            }
            state.openSockets.insert(socket);
            state.workers.emplace_back([&state, socket] { state.serve(socket); });
        }
    });
}

MisbehavingServer::~MisbehavingServer()
{
    State &state = *m_state;
    {
        const std::lock_guard lock(state.mutex);
        // Shutting down each open socket makes blocked recv and send calls in the workers return.
        state.stopping = true;
        for (const int socket : state.openSockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    state.changed.notify_all();
    ::shutdown(state.listener, SHUT_RDWR);
    // The acceptor is joined before the workers are taken, so no new worker can appear afterwards.
    state.acceptor.join();
    ::close(state.listener);
    std::vector<std::thread> workers;
    {
        const std::lock_guard lock(state.mutex);
        workers.swap(state.workers);
    }
    // The workers are joined outside the lock because serve needs the mutex to finish.
    for (std::thread &worker : workers)
        worker.join();
}

std::string MisbehavingServer::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(m_state->port);
}

int MisbehavingServer::requestCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

size_t MisbehavingServer::bytesSent() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->bytesSent;
}

bool MisbehavingServer::waitForRequests(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    // Counts received request heads, not finished scripts.
    return m_state->changed.wait_for(lock, timeout, [&] { return m_state->requests >= count; });
}

bool MisbehavingServer::waitUntilScriptsEnd(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, timeout, [&] { return m_state->runningScripts == 0; });
}
