#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A loopback TCP server for tests that answers with whatever bytes a script writes: broken
// status lines, endless bodies, compressed bombs, silence. Each connection reads one request
// head, then runs the script on its own thread; the server counts request heads and bytes
// sent. Stopping (the destructor) wakes every script and closes every connection.
// Thread-safe.
class MisbehavingServer
{
public:
    // What a script sees of its connection.
    class Connection
    {
    public:
        virtual ~Connection() = default;
        // The request head as received (request line and headers).
        virtual const std::string &request() const = 0;
        // Sends all bytes; false once the client has gone or the server stops.
        virtual bool send(std::string_view bytes) = 0;
        // Waits for `duration`; false when the server stops first.
        virtual bool pause(std::chrono::milliseconds duration) = 0;
    };
    using Script = std::function<void(Connection &)>;

    explicit MisbehavingServer(Script script);
    ~MisbehavingServer();
    MisbehavingServer(const MisbehavingServer &) = delete;
    MisbehavingServer &operator=(const MisbehavingServer &) = delete;

    // "http://127.0.0.1:PORT"
    std::string baseURL() const;

    int requestCount() const;
    size_t bytesSent() const;
    // True once `count` request heads have arrived; false when `timeout` passes first.
    bool waitForRequests(int count, std::chrono::milliseconds timeout) const;
    // True once every script that started has ended; false when `timeout` passes first.
    bool waitUntilScriptsEnd(std::chrono::milliseconds timeout) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
