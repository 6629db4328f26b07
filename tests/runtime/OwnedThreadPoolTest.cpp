#include "runtime/OwnedThreadPool.h"
#include "support/QtTestRun.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

// What a thread of the pool leaves behind while it ends, as a connection handle does: its
// destructor runs after the thread's last job and takes a while.
std::atomic<int> g_endedThreads{0};

struct ThreadState
{
    bool used = false;
    ~ThreadState()
    {
        if (!used)
            return;
        // Long enough that a join which does not wait for it returns first.
        std::this_thread::sleep_for(50ms);
        ++g_endedThreads;
    }
};

thread_local ThreadState t_state;

} // namespace

// The pools the model tasks and the request slots run on.
class OwnedThreadPoolTest : public QObject
{
    Q_OBJECT

private slots:
    // join() returns once every thread has ended for good, per-thread state released, whether
    // the thread was idle, busy or had already left on its own after its idle time.
    void joinWaitsUntilEveryThreadHasEnded_data()
    {
        QTest::addColumn<int>("keepIdleMs");
        QTest::addColumn<int>("jobs");
        QTest::newRow("kept for good, one job") << int(vantorel::OwnedThreadPool::kKeepForGood.count()) << 1;
        QTest::newRow("kept for good, jobs on several threads")
            << int(vantorel::OwnedThreadPool::kKeepForGood.count()) << 6;
        QTest::newRow("kept a while") << 30'000 << 4;
        QTest::newRow("leaves at once when idle") << 0 << 4;
    }
    void joinWaitsUntilEveryThreadHasEnded()
    {
        QFETCH(int, keepIdleMs);
        QFETCH(int, jobs);
        g_endedThreads = 0;
        vantorel::OwnedThreadPool pool(8, std::chrono::milliseconds(keepIdleMs));
        std::atomic<int> threads{0};
        for (int i = 0; i < jobs; ++i) {
            pool.start([&] {
                // Counted once per thread, whatever its id (an ended thread's id is reused).
                if (!std::exchange(t_state.used, true))
                    ++threads;
            });
        }
        pool.join();
        QVERIFY(threads.load() >= 1);
        QCOMPARE(g_endedThreads.load(), threads.load());
    }

    // Every job started before join() runs, also those a job starts while join() waits, and a
    // pool runs jobs again after a join.
    void joinRunsEveryJobAndThePoolStaysUsable()
    {
        vantorel::OwnedThreadPool pool(2, vantorel::OwnedThreadPool::kKeepForGood);
        std::atomic<int> ran{0};
        for (int i = 0; i < 5; ++i) {
            pool.start([&] {
                ++ran;
                pool.start([&] { ++ran; });
            });
        }
        pool.join();
        QCOMPARE(ran.load(), 10);
        pool.start([&] { ++ran; });
        pool.join();
        QCOMPARE(ran.load(), 11);
    }

    // No more threads than the bound run jobs at once; the rest wait their turn.
    void runsAtMostItsThreadCountAtOnce()
    {
        constexpr int kThreads = 3;
        vantorel::OwnedThreadPool pool(kThreads, vantorel::OwnedThreadPool::kKeepForGood);
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
        int most = 0;
        bool released = false;
        for (int i = 0; i < 3 * kThreads; ++i) {
            pool.start([&] {
                std::unique_lock lock(mutex);
                most = std::max(most, ++running);
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
                --running;
            });
        }
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return running == kThreads; });
            released = true;
        }
        changed.notify_all();
        pool.join();
        QCOMPARE(most, kThreads);
    }
};

VANTOREL_TEST(OwnedThreadPoolTest)

#include "OwnedThreadPoolTest.moc"
