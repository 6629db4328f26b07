#pragma once

#include "client/ApiError.h"
#include "client/UrlSession.h"
#include "support/TestServer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one loopback server of the client tests; the client's base URL points at it.
TestServer &testServer();

// Runs `action` and returns the console lines it wrote, without their newlines.
std::vector<std::string> consoleLinesOf(const std::function<void()> &action);

// The error a GET of `url` ends with, or none when it gets a reply.
inline std::optional<ApiError> requestFailure(const std::string &url)
{
    try {
        UrlSession::get(url);
    } catch (const ApiError &error) {
        return error;
    }
    return std::nullopt;
}

// Sets the session's timeouts for one test and restores the previous ones after.
class ScopedTimeouts
{
public:
    explicit ScopedTimeouts(UrlSession::Timeouts timeouts) : m_saved(UrlSession::timeouts())
    {
        UrlSession::setTimeouts(timeouts);
    }
    ~ScopedTimeouts() { UrlSession::setTimeouts(m_saved); }
    ScopedTimeouts(const ScopedTimeouts &) = delete;
    ScopedTimeouts &operator=(const ScopedTimeouts &) = delete;

private:
    UrlSession::Timeouts m_saved;
};
