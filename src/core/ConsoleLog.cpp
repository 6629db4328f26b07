#include "ConsoleLog.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

namespace vantorel {

void logLine(std::string_view label, std::string_view value)
{
    std::string line;
    line.reserve(label.size() + value.size() + 1);
    line.append(label).append(value).push_back('\n');

    // Buffered stdio output from elsewhere must come first, and partial writes (pipes)
    // must not let another thread's line slip into the middle of this one.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::fflush(stdout);
    const char *data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

} // namespace vantorel
