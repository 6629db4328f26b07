#pragma once

#include <cstdio>
#include <unistd.h>

// Sends standard output to /dev/null while it lives: the client's console lines would
// measure the terminal, not the work. Restores the original output when it ends.
class SilencedStdout
{
public:
    SilencedStdout() : m_saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        if (!std::freopen("/dev/null", "w", stdout))
            std::perror("freopen");
    }
    ~SilencedStdout()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    SilencedStdout(const SilencedStdout &) = delete;
    SilencedStdout &operator=(const SilencedStdout &) = delete;

private:
    int m_saved;
};
