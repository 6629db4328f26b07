#include "RequestPool.h"

#include "OwnedThreadPool.h"

#include <algorithm>

namespace vantorel {

namespace {

// The threads that lend the runs their extra slots, kept while idle: a fresh thread costs a
// few milliseconds at every refresh. Enough for two full runs at once; more wait their turn,
// which costs time but never correctness, since any one slot works the whole queue.
OwnedThreadPool &slotThreads()
{
    static auto *threads = new OwnedThreadPool(32, OwnedThreadPool::kKeepForGood); // outlives every run; see shutdownThreads()
    return *threads;
}

} // namespace

void RequestPool::shutdownThreads()
{
    slotThreads().join();
}

RequestPool::RequestPool(int slotCount, std::stop_token stop)
    : m_slots(std::max(1, slotCount))
    , m_stop(std::move(stop))
{
}

void RequestPool::add(std::function<void()> job, std::chrono::milliseconds delay)
{
    {
        const std::lock_guard lock(m_mutex);
        if (delay.count() > 0)
            m_delayed.emplace(Clock::now() + delay, std::move(job));
        else if (m_running > 0)
            // A job's follow-up goes first: work already begun ends before new work starts,
            // so no contract's last request is left for the end of the queue.
            m_ready.push_front(std::move(job));
        else
            m_ready.push_back(std::move(job));
        ++m_generation;
    }
    m_changed.notify_all();
}

void RequestPool::run()
{
    // Every lent slot counts itself out; the run ends only when all of them have, including
    // any still waiting for a free thread.
    struct Lent
    {
        std::mutex mutex;
        std::condition_variable done;
        int left = 0;
    } lent;
    for (int i = 1; i < m_slots; ++i) {
        {
            const std::lock_guard lock(lent.mutex);
            ++lent.left;
        }
        slotThreads().start([this, &lent] {
            work();
            const std::lock_guard lock(lent.mutex);
            if (--lent.left == 0)
                lent.done.notify_all();
        });
    }
    work();
    std::unique_lock lock(lent.mutex);
    lent.done.wait(lock, [&] { return lent.left == 0; });
}

void RequestPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop.stop_requested()) {
            m_ready.clear();
            m_delayed.clear();
            return;
        }
        const Clock::time_point now = Clock::now();
        while (!m_delayed.empty() && m_delayed.begin()->first <= now) {
            m_ready.push_front(std::move(m_delayed.begin()->second));
            m_delayed.erase(m_delayed.begin());
        }
        if (!m_ready.empty()) {
            std::function<void()> job = std::move(m_ready.front());
            m_ready.pop_front();
            ++m_running;
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            --m_running;
            // Idle slots look again: the job may have queued more, or been the last.
            ++m_generation;
            m_changed.notify_all();
            continue;
        }
        if (m_delayed.empty() && m_running == 0)
            return;
        const std::uint64_t seen = m_generation;
        const auto changed = [&] { return m_generation != seen; };
        if (m_delayed.empty()) {
            m_changed.wait(lock, m_stop, changed);
        } else {
            // A copy: another slot may take the delayed job (and its key) meanwhile.
            const Clock::time_point due = m_delayed.begin()->first;
            m_changed.wait_until(lock, m_stop, due, changed);
        }
    }
}

} // namespace vantorel
