#include "ClientTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
TestServer *g_server = nullptr;
}

TestServer &testServer()
{
    return *g_server;
}

std::vector<std::string> consoleLinesOf(const std::function<void()> &action)
{
    testing::internal::CaptureStdout();
    try {
        action();
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
    const std::string output = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        lines.push_back(output.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    TestServer server;
    g_server = &server;
    // Must happen before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", (server.baseURL() + "/").c_str(), 1);
    const int result = RUN_ALL_TESTS();
    g_server = nullptr;
    return result;
}
