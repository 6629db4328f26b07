#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A loopback HTTP server for tests: canned replies per path (any status, raw bytes),
// delays, replies cut off mid-body, and a record of what was asked and on how many
// connections. Runs its own threads; every method is thread-safe.
class TestServer
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::chrono::milliseconds delay{0}; // wait before answering (cut short by reset/stop)
        bool dropAfterHeaders = false;      // announce the body, send half of it, close
    };

    struct Request
    {
        std::string path;   // without the query
        std::string target; // path and query as received
        std::string query(const std::string &name) const;
    };

    using Handler = std::function<Reply(const Request &)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // "http://127.0.0.1:PORT"
    std::string baseURL() const;
    int port() const;

    void setReply(const std::string &path, Reply reply);
    // Answers paths without a canned reply; without one they get 404.
    void setHandler(Handler handler);
    // Forgets replies, the handler and the request log, and wakes delayed replies.
    void reset();

    std::vector<std::string> targets() const;
    // Distinct client connections that carried at least one request since the last reset.
    int connectionCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
