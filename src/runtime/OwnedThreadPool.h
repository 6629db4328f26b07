#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vantorel {

// A thread pool of the program's own, so the program's end can finish its work and join its
// threads before the exit handlers tear down what those threads still use. Joined means
// ended for good: a thread's per-thread state (its connection handles, the TLS library's
// per-thread data) is released while it ends, after its last job, and join() waits for that
// too. start() is safe from any thread, join() from any thread but the pool's own.
class OwnedThreadPool
{
public:
    // keepIdle: how long an idle thread is kept; none keeps it for good.
    static constexpr std::chrono::milliseconds kKeepForGood{-1};
    OwnedThreadPool(int maxThreads, std::chrono::milliseconds keepIdle);
    OwnedThreadPool(const OwnedThreadPool &) = delete;
    OwnedThreadPool &operator=(const OwnedThreadPool &) = delete;
    ~OwnedThreadPool();

    // Runs `job` on an idle thread, a new one while fewer than maxThreads run, or else once a
    // thread is free, in the order given. A job must not throw.
    void start(std::function<void()> job);
    // Runs every job started so far (also those started meanwhile) and joins every thread;
    // a later start() starts fresh threads.
    void join();

private:
    void serve();
    // Joins the threads that have ended on their own (kept idle too long). Under m_mutex.
    void joinEnded();

    const int m_maxThreads;
    const std::chrono::milliseconds m_keepIdle;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    std::vector<std::thread::id> m_ended; // threads that left serve() and wait to be joined
    int m_running = 0;                    // threads inside serve()
    int m_idle = 0;                       // threads waiting for a job
    bool m_joining = false;
};

} // namespace vantorel
