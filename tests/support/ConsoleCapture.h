#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>
#include <unistd.h>

// Captures what the program writes to standard output (console lines) while it lives, by
// pointing file descriptor 1 at a temporary file. Lines written by worker threads in that
// time are captured too.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        std::fflush(stdout);
        m_file = std::tmpfile();
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(::fileno(m_file), STDOUT_FILENO);
    }
    ~ConsoleCapture() { restore(); }
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    // The lines written so far, without their newlines.
    QStringList lines()
    {
        std::fflush(stdout);
        std::string text;
        std::rewind(m_file);
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            text.append(buffer, read);
        std::fseek(m_file, 0, SEEK_END);
        QStringList result = QString::fromStdString(text).split(QLatin1Char('\n'));
        if (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }

    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
        std::fclose(m_file);
    }

private:
    std::FILE *m_file = nullptr;
    int m_saved = -1;
};
