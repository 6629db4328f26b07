/*
 * One mutex guards the job queue, the threads and their counts. start() queues a job and either
 * wakes an idle thread or makes a new one below the cap. serve() takes jobs in order, idles up to
 * the keep time, then records its id so the next start() joins it. join() sets a flag that ends
 * idle threads once the queue is empty, and joins until no thread is left.
 */
#include "OwnedThreadPool.h"

#include <algorithm>
#include <utility>

namespace vantorel {

// maxThreads below one is raised to one, so a queued job always has a thread it can run on.
OwnedThreadPool::OwnedThreadPool(int maxThreads, std::chrono::milliseconds keepIdle)
    : m_maxThreads(std::max(1, maxThreads))
    , m_keepIdle(keepIdle)
{
}

OwnedThreadPool::~OwnedThreadPool()
{
    join();
}

void OwnedThreadPool::start(std::function<void()> job)
{
    const std::lock_guard lock(m_mutex);
    joinEnded();
    m_queue.push_back(std::move(job));
    // An idle thread is woken only when idle threads cover every queued job. With 2 idle and 3
    // queued, a new thread is made if below the cap; otherwise the job waits.
    if (m_idle >= static_cast<int>(m_queue.size())) {
        m_work.notify_one();
    } else if (m_running < m_maxThreads) {
        ++m_running;
        m_threads.emplace_back([this] { serve(); });
    }
}

void OwnedThreadPool::join()
{
    std::unique_lock lock(m_mutex);
    m_joining = true;
    m_work.notify_all();
    // A job may start more jobs meanwhile, on threads made after this look: join until none is left.
    while (!m_threads.empty()) {
        std::vector<std::thread> threads = std::move(m_threads);
        m_threads.clear();
        lock.unlock();
        for (std::thread &thread : threads)
            thread.join();
        lock.lock();
    }
    m_ended.clear();
    m_joining = false;
}

void OwnedThreadPool::joinEnded()
{
    // Under the lock, so that a join() meanwhile cannot miss them: these threads have left
    // serve() and need the lock no more.
    for (const std::thread::id id : std::exchange(m_ended, {})) {
        const auto thread = std::find_if(m_threads.begin(), m_threads.end(),
                                         [id](const std::thread &candidate) { return candidate.get_id() == id; });
        if (thread != m_threads.end()) {
            thread->join();
            m_threads.erase(thread);
        }
    }
}

void OwnedThreadPool::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_queue.empty()) {
            std::function<void()> job = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            job();
            // The job's captures are destroyed before the lock is retaken, so their destructors
            // never run under m_mutex.
            job = nullptr;
            lock.lock();
            continue;
        }
        if (m_joining)
            break;
        ++m_idle;
        const auto woken = [this] { return !m_queue.empty() || m_joining; };
        bool kept = true;
        // A negative keep (kKeepForGood) waits without limit; otherwise a timeout with nothing
        // queued ends the thread.
        if (m_keepIdle < std::chrono::milliseconds::zero())
            m_work.wait(lock, woken);
        else
            kept = m_work.wait_for(lock, m_keepIdle, woken);
        --m_idle;
        if (!kept)
            break;
    }
    --m_running;
    // A thread cannot join itself, so it is left here for a later start() or join().
    m_ended.push_back(std::this_thread::get_id());
}

} // namespace vantorel
