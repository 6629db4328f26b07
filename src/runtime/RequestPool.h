#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>

namespace vantorel {

// A bounded set of request slots: runs queued jobs on at most `slotCount` threads at once, each
// job one request, so that a job's follow-up (the next request of a contract, a retry after
// its pause) waits in the queue instead of holding a slot. Jobs may add jobs. Made and run
// by one worker thread; add() is safe from the jobs' threads. The slots are the calling
// thread and threads kept from one run to the next (starting and ending threads for every
// refresh costs more than some of its requests).
class RequestPool
{
public:
    RequestPool(int slotCount, std::stop_token stop);
    RequestPool(const RequestPool &) = delete;
    RequestPool &operator=(const RequestPool &) = delete;

    // Queues `job`; with a delay it may start only once the delay has passed. Jobs added by
    // running jobs, and delayed jobs that have become due, start before those queued first.
    // A job must not throw.
    void add(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds::zero());

    // Runs the queue until no job is left, queued or running. Once the stop is requested,
    // queued jobs are dropped and it returns as soon as the running ones have ended.
    void run();

    // Ends the kept slot threads. Call once no run is in progress (the program's end).
    static void shutdownThreads();

private:
    void work();

    using Clock = std::chrono::steady_clock;

    const int m_slots;
    std::stop_token m_stop;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<std::function<void()>> m_ready;
    std::multimap<Clock::time_point, std::function<void()>> m_delayed;
    std::size_t m_running = 0;
    std::uint64_t m_generation = 0; // bumped by every change an idle slot waits for
};

} // namespace vantorel
