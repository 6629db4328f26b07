// The HTTP session's life as a whole program: libcurl is set up once, on the main thread,
// before any request thread exists, and torn down once, on the main thread, after every
// request thread has been joined. The program stands in for libcurl's two global calls to see
// where and when they happen, then passes them on.
#include "client/UrlSession.h"
#include "support/TestServer.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kRequestThreads = 4;

std::thread::id g_mainThread;
std::atomic<int> g_startedThreads{0};
std::atomic<int> g_joinedThreads{0};

// One global call: how often it came, whether always from the main thread, and what the
// request threads had done by then.
struct Calls
{
    std::atomic<int> count{0};
    std::atomic<bool> offMain{false};
    std::atomic<int> startedBefore{-1};
    std::atomic<int> joinedBefore{-1};

    void record()
    {
        ++count;
        offMain = offMain || std::this_thread::get_id() != g_mainThread;
        startedBefore = g_startedThreads.load();
        joinedBefore = g_joinedThreads.load();
    }
};

Calls g_setUps;
Calls g_tearDowns;

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

} // namespace

extern "C" CURLcode curl_global_init(long flags)
{
    g_setUps.record();
    static const auto pass = real<CURLcode (*)(long)>("curl_global_init");
    return pass(flags);
}

extern "C" void curl_global_cleanup()
{
    g_tearDowns.record();
    static const auto pass = real<void (*)()>("curl_global_cleanup");
    pass();
}

int main()
{
    g_mainThread = std::this_thread::get_id();
    TestServer server;
    {
        const UrlSessionScope session;
        std::vector<std::thread> threads;
        for (int i = 0; i < kRequestThreads; ++i) {
            ++g_startedThreads;
            threads.emplace_back([&server] {
                // A 404: any reply shows the request went through the session.
                if (UrlSession::get(server.baseURL() + "/nothing").status != 404)
                    std::fprintf(stderr, "a request went wrong\n");
            });
        }
        for (std::thread &thread : threads) {
            thread.join();
            ++g_joinedThreads;
        }
    }

    if (g_setUps.count != 1 || g_setUps.offMain || g_setUps.startedBefore != 0)
        return fail("libcurl was not set up exactly once, on the main thread, before the request threads");
    if (g_tearDowns.count != 1 || g_tearDowns.offMain || g_tearDowns.joinedBefore != kRequestThreads)
        return fail("libcurl was not torn down exactly once, on the main thread, after the request threads");
    return 0;
}
