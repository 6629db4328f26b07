#include "RateLimitGate.h"

#include "core/ConsoleLog.h"

RateLimitGate::RateLimitGate(std::stop_token stop, std::chrono::milliseconds fallbackPause)
    : m_stop(std::move(stop))
    , m_fallbackPause(fallbackPause)
{
}

void RateLimitGate::waitUntilOpen()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop.stop_requested())
            throw stoppedError();
        const auto openAt = m_openAt;
        if (std::chrono::steady_clock::now() >= openAt)
            return;
        m_condition.wait_until(lock, m_stop, openAt, [&] { return m_openAt != openAt; });
    }
}

bool RateLimitGate::pause(std::chrono::milliseconds duration)
{
    std::mutex mutex;
    std::condition_variable_any condition;
    std::unique_lock lock(mutex);
    condition.wait_for(lock, m_stop, duration, [] { return false; });
    return !m_stop.stop_requested();
}

void RateLimitGate::closeFor(const ApiError &error)
{
    const std::chrono::milliseconds pause = error.retryAfterSeconds()
                                                ? std::chrono::milliseconds(std::chrono::seconds(
                                                      std::max(0, *error.retryAfterSeconds())))
                                                : m_fallbackPause;
    const auto openAt = std::chrono::steady_clock::now() + pause;
    {
        const std::lock_guard lock(m_mutex);
        // Replies that arrive together (concurrent requests) extend one pause, one line.
        if (openAt <= m_openAt)
            return;
        const bool alreadyPaused = m_openAt > std::chrono::steady_clock::now();
        m_openAt = openAt;
        if (!alreadyPaused) {
            const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(pause).count();
            vantorel::logLine("请求过于频繁，暂停发送请求（秒）: ", std::to_string(static_cast<long long>(seconds + 0.5)));
        }
    }
    m_condition.notify_all();
}

void RateLimitGate::recordSuccess()
{
    const std::lock_guard lock(m_mutex);
    ++m_requests;
}

void RateLimitGate::recordFailure(const ApiError &error)
{
    const std::lock_guard lock(m_mutex);
    ++m_requests;
    if (error.isStatusError() || error.isTransportError()) {
        ++m_hardFailures;
        m_lastFailure = error;
    }
}

bool RateLimitGate::everyRequestFailed() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests > 0 && m_hardFailures == m_requests;
}

std::optional<ApiError> RateLimitGate::lastFailure() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastFailure;
}

ApiError RateLimitGate::stoppedError()
{
    return ApiError::transport(-999, "已取消");
}
