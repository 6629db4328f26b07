#pragma once

#include <cstdio>
#include <unistd.h>

// Standard output sent to /dev/null while it lives: the program's console lines would measure
// the terminal, not the work. The thread that makes it.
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
