#include "client/ApiError.h"
#include "client/BinanceAPI.h"
#include "runtime/RequestPool.h"
#include "runtime/ScanRun.h"
#include "support/QtTestRun.h"
#include "support/TestServer.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// The bounded request slots the market overview refresh runs its requests in.
class RequestPoolTest : public QObject
{
    Q_OBJECT

private slots:
    void everySlotIsUsedAndNoMore()
    {
        constexpr int kSlots = 4;
        std::stop_source stop;
        vantorel::RequestPool pool(kSlots, stop.get_token());
        std::mutex mutex;
        std::condition_variable allBusy;
        int running = 0;
        int most = 0;
        bool allWereBusy = false;
        std::atomic<int> done{0};
        // The first jobs hold their slots until every slot is busy at once (a pool with fewer
        // slots gives up after a long wait); each job then hands on a follow-up.
        for (int i = 0; i < 3 * kSlots; ++i) {
            pool.add([&] {
                {
                    std::unique_lock lock(mutex);
                    most = std::max(most, ++running);
                    if (running == kSlots) {
                        allWereBusy = true;
                        allBusy.notify_all();
                    }
                    allBusy.wait_for(lock, 30s, [&] { return allWereBusy; });
                    --running;
                }
                pool.add([&] { ++done; });
            });
        }
        pool.run();
        QCOMPARE(most, kSlots);
        QCOMPARE(done.load(), 3 * kSlots);
    }

    void delayedJobWaitsWithoutHoldingASlot()
    {
        std::stop_source stop;
        vantorel::RequestPool pool(1, stop.get_token());
        std::vector<int> order;
        const auto start = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration delayedAt{};
        pool.add([&] {
            order.push_back(1);
            pool.add(
                [&] {
                    delayedAt = std::chrono::steady_clock::now() - start;
                    order.push_back(3);
                },
                100ms);
            pool.add([&] { order.push_back(2); });
        });
        pool.run();
        // The one slot ran the later job while the delayed one waited its time.
        QCOMPARE(order, (std::vector<int>{1, 2, 3}));
        QVERIFY(delayedAt >= 100ms);
    }

    void followUpsGoBeforeWorkNotYetBegun()
    {
        std::stop_source stop;
        vantorel::RequestPool pool(1, stop.get_token());
        std::vector<std::string> order;
        pool.add([&] {
            order.push_back("first");
            pool.add([&] { order.push_back("first's follow-up"); });
        });
        pool.add([&] { order.push_back("second"); });
        pool.run();
        QCOMPARE(order, (std::vector<std::string>{"first", "first's follow-up", "second"}));
    }

    void stopDropsWhatIsQueued()
    {
        std::stop_source stop;
        vantorel::RequestPool pool(2, stop.get_token());
        std::atomic<int> ran{0};
        pool.add([&] {
            ++ran;
            stop.request_stop();
        });
        for (int i = 0; i < 50; ++i)
            pool.add([&] { ++ran; }, 10min);
        pool.run();
        QCOMPARE(ran.load(), 1);
    }

    // Quitting during a refresh must not wait for a reply that is slow to come: the run's
    // stop ends the transfers in flight, on every slot.
    void stopEndsTheTransfersInFlight()
    {
        constexpr int kSlots = 4;
        std::stop_source stop;
        std::atomic<int> arrived{0};
        TestServer server;
        server.setHandler([&](const TestServer::Request &) {
            // Every slot's request has reached the server: stop while all of them wait.
            if (++arrived == kSlots)
                stop.request_stop();
            TestServer::Reply slow;
            slow.body = "{}";
            slow.delay = 10min;
            return slow;
        });
        BinanceAPI api(server.baseURL());
        vantorel::ScanRun run(api, stop.get_token());
        vantorel::RequestPool pool(kSlots, run.stopToken());
        std::atomic<int> cancelled{0};
        for (int i = 0; i < kSlots; ++i) {
            pool.add([&] {
                vantorel::ScanRun::ContractBudget budget;
                try {
                    run.send([&] { return api.fetchFundingRate("BTCUSDT"); }, budget);
                } catch (const ApiError &error) {
                    if (error.isCancelled())
                        ++cancelled;
                }
            });
        }
        pool.run();
        QCOMPARE(arrived.load(), kSlots);
        QCOMPARE(cancelled.load(), kSlots);
        server.reset();
    }
};

VANTOREL_TEST(RequestPoolTest)

#include "RequestPoolTest.moc"
