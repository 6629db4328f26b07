#pragma once

#include <mutex>

class QThreadPool;

namespace vantorel {

// A thread pool of the program's own rather than Qt's global one, so the program's end can
// finish its work and join its threads (their per-thread connection handles included) before
// the exit handlers tear down what those threads still use. Made on first use; safe from any
// thread.
class OwnedThreadPool
{
public:
    // expiryMs: how long an idle thread is kept; -1 keeps it for good.
    OwnedThreadPool(int maxThreads, int expiryMs);
    OwnedThreadPool(const OwnedThreadPool &) = delete;
    OwnedThreadPool &operator=(const OwnedThreadPool &) = delete;

    QThreadPool *pool();
    // Waits for the work started so far and joins the threads; a later pool() makes a new pool.
    void join();

private:
    const int m_maxThreads;
    const int m_expiryMs;
    std::mutex m_mutex;
    QThreadPool *m_pool = nullptr;
};

} // namespace vantorel
