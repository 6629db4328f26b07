#include "RateLimitGate.h"

#include "client/ApiError.h"
#include "core/ConsoleLog.h"

#include <algorithm>
#include <map>

std::shared_ptr<RateLimitGate> RateLimitGate::forExchange(const std::string &baseURL)
{
    static std::mutex mutex;
    // Kept for the program's life, one per exchange address: a pause must outlast the run
    // that met the limit, so the next scan, analysis or ping waits it out too.
    static auto *gates = new std::map<std::string, std::shared_ptr<RateLimitGate>>;
    const std::lock_guard lock(mutex);
    std::shared_ptr<RateLimitGate> &gate = (*gates)[baseURL];
    if (!gate)
        gate = std::make_shared<RateLimitGate>();
    return gate;
}

void RateLimitGate::waitUntilOpen(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (stop.stop_requested())
            throw stoppedError();
        const auto openAt = m_openAt;
        if (std::chrono::steady_clock::now() >= openAt)
            return;
        m_condition.wait_until(lock, stop, openAt, [&] { return m_openAt != openAt; });
    }
}

bool RateLimitGate::isOpen() const
{
    const std::lock_guard lock(m_mutex);
    return std::chrono::steady_clock::now() >= m_openAt;
}

void RateLimitGate::closeFor(const ApiError &error, std::chrono::milliseconds fallbackPause)
{
    using namespace std::chrono;
    const milliseconds pause = error.retryAfterSeconds()
                                   ? milliseconds(seconds(std::clamp<long long>(*error.retryAfterSeconds(), 0,
                                                                                kLongestPause.count())))
                                   : std::min<milliseconds>(fallbackPause, kLongestPause);
    const auto now = steady_clock::now();
    const auto openAt = now + pause;
    {
        const std::lock_guard lock(m_mutex);
        // Replies that arrive together (concurrent requests, other models) extend one pause,
        // with one line.
        if (openAt <= m_openAt)
            return;
        const bool alreadyPaused = m_openAt > now;
        m_openAt = openAt;
        if (!alreadyPaused) {
            const auto wholeSeconds = duration_cast<duration<double>>(pause).count();
            vantorel::logLine("请求过于频繁，暂停发送请求（秒）: ",
                              std::to_string(static_cast<long long>(wholeSeconds + 0.5)));
        }
    }
    m_condition.notify_all();
}

ApiError RateLimitGate::stoppedError()
{
    return ApiError::cancelled();
}
