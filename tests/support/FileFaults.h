#pragma once

#include <QtGlobal>

// While it lives, the files of a change's private folder (the ".Vantorel.conf-XXXXXX" folders
// beside the preferences file) fail the way a full disk or a failing one makes them fail; every
// other file of the program works as before. The program's calls to open, read, write and flush
// files pass through FileFaults.cpp, whose definitions of those functions take the place of the
// system library's in the whole program (settings library included), so a test links it into
// its own program only. One at a time; made and ended on a test's main thread, it fails the
// calls of every thread.
class FileFaults
{
public:
    struct Plan
    {
        // No such file grows past this many bytes: a write that would is cut short there and the
        // next one fails as on a full disk (ENOSPC). Negative: no limit.
        qint64 sizeLimit = -1;
        // The first openings for reading of a change's copy of the file (Vantorel.conf in the
        // folder) fail as if the program had no descriptors left (EMFILE).
        int copyOpenFailures = 0;
        // The first reads of the copy that reach `copyReadErrorAt` bytes fail with an I/O error
        // (EIO); one that starts before it is cut short there.
        int copyReadFailures = 0;
        qint64 copyReadErrorAt = 0;
        // Every flush of such a file to the disk fails with an I/O error.
        bool syncFails = false;
    };

    explicit FileFaults(const Plan &plan);
    ~FileFaults();
    FileFaults(const FileFaults &) = delete;
    FileFaults &operator=(const FileFaults &) = delete;

    // How many calls were failed or cut short so far.
    int faultsMade() const;
};
