/*
 * Replaces open, open64, read, write, fsync and fdatasync with definitions that, while a
 * FileFaults object has armed the shared plan, fail or shorten calls on files inside a change's
 * private folder, and hand every call to the system library's function found through dlsym. A file
 * is placed by its path on open and by its descriptor's /proc/self/fd link on the other calls. The
 * plan and the fault count sit under one mutex. The plan's counters are used up as faults are
 * made, so a plan acts only on calls made after its constructor.
 */
#include "FileFaults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Read without the lock, so calls made while nothing is armed skip both the mutex and the /proc
// lookup.
std::atomic<bool> g_armed{false};
std::mutex g_mutex;
FileFaults::Plan g_plan; // under g_mutex
int g_faults = 0;        // under g_mutex

// The function of the system library that `name` stands for here.
template <typename Function>
Function real(const char *name)
{
    // RTLD_NEXT finds the next definition after this object's in lookup order, which is the one
    // these functions hide.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Where the path lies: in a change's private folder, and whether it is the change's copy there.
struct Place
{
    bool inChangeFolder = false;
    bool isCopy = false;
};

Place placeOf(const char *path)
{
    static constexpr char kFolder[] = "/.Vantorel.conf-";
    const char *folder = path ? std::strstr(path, kFolder) : nullptr;
    if (!folder)
        return {};
    // The folder name is the prefix followed by six characters and then '/'. For example, with
    // "…conf-abc123/" this points at that '/'. The length check runs first, so the dereference
    // never reads past the string.
    const char *name = folder + sizeof kFolder - 1 + 6;
    if (std::strlen(folder + sizeof kFolder - 1) < 7 || *name != '/')
        return {};
    return {true, std::strcmp(name + 1, "Vantorel.conf") == 0};
}

Place placeOf(int file)
{
    char link[64];
    char path[PATH_MAX + 1];
    // On Linux this link names the file the descriptor was opened on.
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", file);
    const ssize_t length = ::readlink(link, path, PATH_MAX);
    if (length <= 0)
        return {};
    // readlink does not terminate the path. Reading at most PATH_MAX bytes leaves room for the
    // terminator.
    path[length] = '\0';
    return placeOf(path);
}

int openFile(const char *name, const char *path, int flags, va_list arguments)
{
    // The mode argument is present only when the file may be created. Reading it otherwise would
    // take a value never passed. O_TMPFILE spans several bits, so all of them must match.
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
    if (g_armed && (flags & O_ACCMODE) == O_RDONLY && placeOf(path).isCopy) {
        const std::lock_guard lock(g_mutex);
        if (g_plan.copyOpenFailures > 0) {
            --g_plan.copyOpenFailures;
            ++g_faults;
            errno = EMFILE;
            return -1;
        }
    }
    using Open = int (*)(const char *, int, ...);
    static const Open plain = real<Open>("open");
    static const Open large = real<Open>("open64");
    // Each name goes to its own library function, so the caller gets exactly the call it made.
    return (std::strcmp(name, "open") == 0 ? plain : large)(path, flags, mode);
}

int flush(const char *name, int file)
{
    // Unlike the copy-only faults, this one hits every file in the folder, and it never runs out.
    if (g_armed && placeOf(file).inChangeFolder) {
        const std::lock_guard lock(g_mutex);
        if (g_plan.syncFails) {
            ++g_faults;
            errno = EIO;
            return -1;
        }
    }
    using Sync = int (*)(int);
    static const Sync sync = real<Sync>("fsync");
    static const Sync dataSync = real<Sync>("fdatasync");
    return (std::strcmp(name, "fsync") == 0 ? sync : dataSync)(file);
}

} // namespace

FileFaults::FileFaults(const Plan &plan)
{
    const std::lock_guard lock(g_mutex);
    // Plan and count are set before arming, so no armed call sees the previous plan.
    g_plan = plan;
    g_faults = 0;
    g_armed = true;
}

FileFaults::~FileFaults()
{
    const std::lock_guard lock(g_mutex);
    g_armed = false;
    g_plan = {};
}

int FileFaults::faultsMade() const
{
    const std::lock_guard lock(g_mutex);
    return g_faults;
}

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int file = openFile("open", path, flags, arguments);
    va_end(arguments);
    return file;
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int file = openFile("open64", path, flags, arguments);
    va_end(arguments);
    return file;
}

ssize_t read(int file, void *buffer, size_t count)
{
    using Read = ssize_t (*)(int, void *, size_t);
    static const Read readFile = real<Read>("read");
    if (g_armed && placeOf(file).isCopy) {
        const std::lock_guard lock(g_mutex);
        // The position is read under the lock. Descriptors that cannot seek give -1 and are left
        // alone.
        const off_t offset = ::lseek(file, 0, SEEK_CUR);
        if (g_plan.copyReadFailures > 0 && offset >= 0) {
            if (offset >= g_plan.copyReadErrorAt) {
                --g_plan.copyReadFailures;
                ++g_faults;
                errno = EIO;
                return -1;
            }
            // Cut short at the error offset, uncounted. With error offset 100, position 60 and
            // count 4096, at most 40 bytes are read, and the next read, starting at 100, fails.
            count = std::min<size_t>(count, size_t(g_plan.copyReadErrorAt - offset));
        }
    }
    return readFile(file, buffer, count);
}

ssize_t write(int file, const void *buffer, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write writeFile = real<Write>("write");
    // Zero-length writes pass, so they can neither fail nor count.
    if (g_armed && count > 0 && placeOf(file).inChangeFolder) {
        const std::lock_guard lock(g_mutex);
        const off_t offset = ::lseek(file, 0, SEEK_CUR);
        if (g_plan.sizeLimit >= 0 && offset >= 0) {
            if (offset >= g_plan.sizeLimit) {
                ++g_faults;
                errno = ENOSPC;
                return -1;
            }
            // With limit 1000, position 900 and count 300, only 100 bytes go out. That counts as a
            // fault, and the next write, at 1000, fails with ENOSPC.
            if (offset + off_t(count) > g_plan.sizeLimit) {
                ++g_faults;
                count = size_t(g_plan.sizeLimit - offset);
            }
        }
    }
    return writeFile(file, buffer, count);
}

int fsync(int file)
{
    return flush("fsync", file);
}

int fdatasync(int file)
{
    return flush("fdatasync", file);
}

} // extern "C"
