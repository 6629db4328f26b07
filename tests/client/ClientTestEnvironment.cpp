#include "ClientTestEnvironment.h"

#include <gtest/gtest.h>

TestServer &testServer()
{
    // Never destroyed: the client's request threads keep their connections open to
    // the end of the program.
    static TestServer *server = new TestServer;
    return *server;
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
