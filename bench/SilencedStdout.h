#pragma once

#include <cstdio>
#include <unistd.h>

// Sends this process's standard output to /dev/null for as long as it lives: the console
// lines of the client and the models would measure the terminal, not the code.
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
