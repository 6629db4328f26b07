#include "SnapshotCache.h"

#include "ModelTask.h"
#include "client/ApiError.h"
#include "core/ConsoleLog.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLockFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace vantorel {

namespace {

std::mutex g_folderMutex;
QString g_folder; // empty: the user's configuration folder

// What was last reported at the file's path, so that it is reported once however often the
// store is used, and something put there later is reported again (an inode number may be
// given again, with another type or change time).
struct PathOccupant
{
    dev_t device;
    ino_t inode;
    mode_t type;
    timespec changed;

    bool operator==(const PathOccupant &other) const
    {
        return device == other.device && inode == other.inode && type == other.type &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};
std::mutex g_reportMutex;
std::optional<PathOccupant> g_reported;

enum class FileState
{
    usable,   // a regular file small enough, or nothing at the path
    notAFile, // something that must not be opened
    tooLarge, // a regular file larger than SnapshotStore::kMaxFileBytes
};

// What lies at the preferences file's path (links followed), checked before anything opens it.
FileState fileState(const QString &path)
{
    struct stat status = {};
    // Absent or out of reach (a folder on the way missing, not a folder or not searchable):
    // opening it fails at once.
    const bool exists = ::stat(QFile::encodeName(path).constData(), &status) == 0;
    const bool isFile = exists && S_ISREG(status.st_mode);
    const std::lock_guard lock(g_reportMutex);
    if (exists && !isFile) {
        const PathOccupant occupant{status.st_dev, status.st_ino, status.st_mode & S_IFMT, status.st_ctim};
        if (g_reported != occupant) {
            g_reported = occupant;
            logLine("设置文件不是普通文件，不读取也不保存缓存数据: ", path.toStdString());
        }
        return FileState::notAFile;
    }
    g_reported.reset();
    return isFile && status.st_size > SnapshotStore::kMaxFileBytes ? FileState::tooLarge : FileState::usable;
}

QSettings preferences(const QString &path)
{
    return QSettings(path, QSettings::NativeFormat);
}

// Why a change whose settings did not sync stored nothing.
std::string saveFailure(QSettings::Status status, const QString &path)
{
    return (status == QSettings::FormatError ? "设置文件格式有误，未能写入: " : "无法写入设置文件: ") +
           path.toStdString();
}

std::string accessFailure(const QString &path)
{
    return saveFailure(QSettings::AccessError, path);
}

// Why a change whose copy of the file could not be read whole stored nothing.
std::string readFailureOf(const QString &path)
{
    return "无法读取设置文件: " + path.toStdString();
}

std::string tooLargeFailure()
{
    return "设置文件将超过 " + std::to_string(SnapshotStore::kMaxFileBytes) + " 字节，未写入";
}

// A lock file holds a process's number and names: far less than this.
constexpr qint64 kMaxLockBytes = 4096;
// How long a change waits for a lock that another writer holds, and how often it asks.
std::atomic<std::chrono::milliseconds::rep> g_lockWaitMs{SnapshotStore::kLockWait.count()};
constexpr std::chrono::milliseconds kLockRetry{25};

// One change of the file at a time within the program (the lock file alone would make a
// second thread poll for it).
std::mutex g_changeMutex;
// The time of change given to the last file written, in milliseconds. Under g_changeMutex.
qint64 g_lastStamp = 0;

// Whether a lock's path holds nothing or a regular file of a lock's size. Links are not
// followed: a link to a device, or one that leads nowhere, is refused like the device.
// Anything else would keep the lock from being taken for good: a FIFO waits for a writer, a
// device never ends, a folder cannot be removed as a stale lock.
bool lockPathUsable(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && status.st_size <= kMaxLockBytes;
}

// Whether this thread may write the file, with the rights it writes with; an absent file is
// created by the change.
bool writable(const QString &path)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return true;
    return errno == ENOENT;
}

// Whether this thread may add and remove entries in the folder: the change's copy and its move.
bool folderWritable(const QString &folder)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The file a change writes: the path itself or, when the path is a link, the file the link
// leads to, there yet or not, so that the link stays. None for links that lead round in a
// circle (as many as the system follows in one path).
std::optional<QString> changedFile(const QString &path)
{
    QString file = path;
    for (int links = 0; QFileInfo(file).isSymLink(); ++links) {
        if (links == 40)
            return std::nullopt;
        file = QFileInfo(file).symLinkTarget();
        if (file.isEmpty()) // the link went meanwhile
            return std::nullopt;
    }
    return file;
}

// How long a writer of the lock may take between making its file and writing its process
// number in it: an empty or unreadable lock older than this was left by a writer that ended on
// the way. Far below the lock wait, far above what any writer needs.
constexpr std::chrono::milliseconds kLockFillTime{250};

bool olderThanFillTime(const struct stat &status)
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto age = std::chrono::seconds(now.tv_sec - status.st_mtim.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - status.st_mtim.tv_nsec);
    // A clock set back makes the age negative; such a file is no fresher than its distance.
    return std::chrono::abs(age) > kLockFillTime;
}

// Whether the lines of a lock file (process number, program, host name, machine and boot
// identities) name this machine. A lock of another machine's, on a shared folder, is not this
// machine's to judge.
bool lockOfThisMachine(const QList<QByteArray> &lines)
{
    const QByteArray host = lines.value(2);
    const QByteArray machine = lines.value(3);
    const QByteArray ourMachine = QSysInfo::machineUniqueId();
    if (!machine.isEmpty() && !ourMachine.isEmpty())
        return machine == ourMachine;
    return host.isEmpty() || host == QSysInfo::machineHostName().toUtf8();
}

// What removeAbandonedLock() does with a lock no live writer holds.
enum class Abandoned
{
    judge,  // nothing: it only tells
    remove,
};

// Removes the lock file at `path` when no live writer holds it or can still be filling it in,
// and answers whether the path is free now (or, only judging, would be). Every writer holds an
// advisory lock (flock) on its lock file from before it writes its number until it lets the
// lock go, so a file nobody holds that way and that names this machine was left by a writer
// that ended, or by one that let it go but could not remove it; this process among them. An
// empty or unreadable file may be one a writer has just made: it counts once it is older than
// kLockFillTime. The file is removed while held, and only if the path still leads to it.
bool removeAbandonedLock(const QString &path, Abandoned what)
{
    const QByteArray name = QFile::encodeName(path);
    const int file = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        if (errno == ENOENT)
            return true;
        struct stat status = {};
        if (errno != EACCES || ::lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
            !olderThanFillTime(status))
            return false;
        return what == Abandoned::judge || ::unlink(name.constData()) == 0 || errno == ENOENT;
    }
    const auto closing = qScopeGuard([file] { ::close(file); });
    struct stat status = {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxLockBytes)
        return false;
    // Otherwise a file system that keeps no such locks: the process number alone tells.
    const bool holdsAreKnown = ::flock(file, LOCK_EX | LOCK_NB) == 0;
    if (!holdsAreKnown && errno == EWOULDBLOCK)
        return false;
    char buffer[kMaxLockBytes];
    const ssize_t size = ::read(file, buffer, sizeof buffer);
    const QList<QByteArray> lines = QByteArray(buffer, std::max<ssize_t>(size, 0)).split('\n');
    bool numbered = false;
    const qint64 pid = lines.value(0).toLongLong(&numbered);
    bool abandoned = false;
    if (size < 0 || !numbered || pid <= 0) {
        abandoned = olderThanFillTime(status);
    } else if (!lockOfThisMachine(lines)) {
        abandoned = false;
    } else if (holdsAreKnown) {
        abandoned = true;
    } else {
        // This process takes the lock only in a change, one at a time: while it waits, it
        // holds none. Another process holds it while it lives, and until the machine restarts.
        const QByteArray boot = lines.value(4);
        abandoned = pid == ::getpid() || (!boot.isEmpty() && boot != QSysInfo::bootUniqueId()) ||
                    pid > std::numeric_limits<pid_t>::max() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
    }
    if (!abandoned || what == Abandoned::judge)
        return abandoned;
    struct stat now = {};
    if (::lstat(name.constData(), &now) != 0)
        return errno == ENOENT;
    if (now.st_dev != status.st_dev || now.st_ino != status.st_ino)
        return false;
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}

// Removes the lock at `lockPath` when it is abandoned, holding the lock that every remover of a
// stale lock takes, so that two never remove one each, the second the first one's new lock. A
// remover that ended on the way leaves that lock behind in turn: it is judged the same way.
// A lock a live writer keeps is only looked at. Whether the lock's path is free now.
bool takeOverAbandonedLock(const QString &lockPath)
{
    if (!removeAbandonedLock(lockPath, Abandoned::judge))
        return false;
    const QString removalPath = lockPath + QStringLiteral(".rmlock");
    QLockFile removal(removalPath);
    if (!removal.tryLock(0) && !(removeAbandonedLock(removalPath, Abandoned::remove) && removal.tryLock(0)))
        return false;
    return removeAbandonedLock(lockPath, Abandoned::remove);
}

// Takes the lock the moment it is free, taking over one that no live writer holds on the way.
// Gives up after the lock wait, and at once when the program is ending, so that neither a
// change nor the program's exit waits on a lock another writer keeps.
bool takeLock(QLockFile &lock, const QString &lockPath)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lockWaitMs.load());
    const std::stop_token ending = ModelTask::shutdownToken();
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || ending.stop_requested() ||
            std::chrono::steady_clock::now() >= deadline)
            return false;
        if (!takeOverAbandonedLock(lockPath))
            std::this_thread::sleep_for(kLockRetry);
    }
}

// The private folder, beside the file, that holds a change's copies of it: the Xs become random
// characters.
constexpr char kStagingTemplate[] = ".Vantorel.conf-XXXXXX";

// Removes the copies of changes that never ended: their program was ended while changing. A
// copy is made only under the lock, so one found while the lock is held is nobody's.
void removeAbandonedCopies(const QString &folder)
{
    const QDir dir(folder);
    const QString pattern = QString::fromLatin1(kStagingTemplate).replace(QLatin1Char('X'), QLatin1Char('?'));
    const QStringList names = dir.entryList(
        {pattern}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QString &name : names)
        QDir(dir.filePath(name)).removeRecursively();
}

// Gives the file a time of change of its own. The settings library keeps what it last read of
// a file and reads it again only when its size or its time, to the millisecond, has changed:
// two changes within one millisecond must still look different. Under g_changeMutex.
void stampUniquely(const QString &path)
{
    g_lastStamp = std::max(QDateTime::currentMSecsSinceEpoch(), g_lastStamp + 1);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(g_lastStamp, Qt::UTC), QFileDevice::FileModificationTime);
}

// Copies the regular file `from`, of at most SnapshotStore::kMaxFileBytes, to a new file `to`
// (nothing there yet) with its permission bits and `tail` after its bytes, every read and write
// checked, a block at a time; with `durable`, the copy is also flushed to the disk. Gives the
// last byte copied ('\0' for none), or none when the copy was not made whole; then nothing is
// left at `to`, and `unreadable`, when given, tells whether `from` could not be read whole.
std::optional<char> copyWhole(const QString &from, const QString &to, QByteArrayView tail, bool durable,
                              bool *unreadable = nullptr)
{
    bool unreadableSource = true;
    const auto tell = qScopeGuard([&] {
        if (unreadable)
            *unreadable = unreadableSource;
    });
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
        return std::nullopt;
    const auto closeSource = qScopeGuard([source] { ::close(source); });
    struct stat status = {};
    if (::fstat(source, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > SnapshotStore::kMaxFileBytes)
        return std::nullopt;
    unreadableSource = false;
    const QByteArray name = QFile::encodeName(to);
    const int copy = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (copy < 0)
        return std::nullopt;
    const auto writeAll = [copy](const char *bytes, qsizetype size) {
        while (size > 0) {
            const ssize_t wrote = ::write(copy, bytes, size_t(size));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return false;
            bytes += wrote;
            size -= wrote;
        }
        return true;
    };
    bool copied = ::fchmod(copy, status.st_mode & 07777) == 0;
    std::vector<char> block(64 * 1024);
    char last = '\0';
    qint64 total = 0;
    while (copied) {
        const ssize_t read = ::read(source, block.data(), block.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            // Read to its end, no more and no less than it held: nobody else writes it.
            unreadableSource = read < 0 || total != status.st_size;
            copied = !unreadableSource;
            break;
        }
        total += read;
        last = block[size_t(read) - 1];
        copied = writeAll(block.data(), read);
    }
    copied = copied && writeAll(tail.data(), tail.size());
    // A file system that cannot flush (EINVAL) keeps nothing back to flush.
    copied = copied && (!durable || ::fdatasync(copy) == 0 || errno == EINVAL);
    copied = ::close(copy) == 0 && copied;
    if (!copied) {
        ::unlink(name.constData());
        return std::nullopt;
    }
    return tail.isEmpty() ? last : tail.back();
}

// Flushes the folder's entries, so that a file moved in or removed stays so after a crash.
bool syncFolder(const QString &folder)
{
    const int file = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool synced = ::fsync(file) == 0 || errno == EINVAL;
    ::close(file);
    return synced;
}

// A settings object on a file of a change's private folder. The settings library keeps what it
// parsed of a file, under the file's path, after the object ends, unless its last look found no
// file there: however the object ends, the file goes first and the library looks once more.
// That look writes a change whose write had failed, when it now can: that file goes too.
class PrivateSettings
{
public:
    explicit PrivateSettings(const QString &file) : m_file(file), m_settings(file, QSettings::NativeFormat) {}
    ~PrivateSettings()
    {
        QFile::remove(m_file);
        m_settings.sync();
        if (QFileInfo::exists(m_file)) {
            QFile::remove(m_file);
            m_settings.sync();
        }
    }
    PrivateSettings(const PrivateSettings &) = delete;
    PrivateSettings &operator=(const PrivateSettings &) = delete;

    QSettings &operator*() { return m_settings; }
    QSettings *operator->() { return &m_settings; }

private:
    QString m_file;
    QSettings m_settings;
};

// Whether two values are the same, also those that never compare equal (a number that is not
// one) or have no comparison: then their serialised forms are compared.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (a == b)
        return true;
    const auto serialised = [](const QVariant &value) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << value;
        return bytes;
    };
    return serialised(a) == serialised(b);
}

// Whether `check`, a file the settings library has not seen, holds exactly the entries of
// `meant`, no more and no fewer.
bool holdsExactly(PrivateSettings &check, QSettings &meant)
{
    QStringList keys = meant.allKeys();
    QStringList found = check->allKeys();
    if (check->status() != QSettings::NoError)
        return false;
    keys.sort();
    found.sort();
    if (keys != found)
        return false;
    for (const QString &key : std::as_const(keys)) {
        if (!sameValue(meant.value(key), check->value(key)))
            return false;
    }
    return true;
}

// The entry a change adds at the end of its copy of the file. The settings library reads a
// file from its start: it has read the copy whole only when it finds this entry with this
// value. The blank lines close whatever the file's last line left open (an escape at its end).
struct CopyEndMark
{
    QString key;
    QString value;

    static CopyEndMark make()
    {
        const QString tag = QString::number(QRandomGenerator::global()->generate64(), 16);
        return {QStringLiteral("VantorelCopyEnd") + tag + QStringLiteral("/mark"),
                QString::number(QRandomGenerator::global()->generate64(), 16)};
    }

    QByteArray lines() const
    {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        return "\n\n[" + key.left(slash).toLatin1() + "]\n" + key.mid(slash + 1).toLatin1() + '=' +
               value.toLatin1() + '\n';
    }
};

// What a change does with a file too large to be read, whose entries cannot be told apart
// without parsing it all.
enum class Oversized
{
    replace, // by a file holding only what the change puts there
    remove,  // with no file in its place
};

// Changes the preferences file under the lock file that every writer of it takes. The change
// is made to a copy in a private folder beside the file, so the settings library never waits
// on the shared lock itself, and what the library wrote is moved over the file only once it is
// known to hold exactly what was meant, on the disk: the library reports no short write, no
// failed flush and no copy it could not read. So a change that was not written whole, or that
// would leave a file this program refuses to read, leaves the file as it was. The file is
// judged under the lock: another writer may have replaced or removed it meanwhile. `change`
// answers false when there is nothing to change. Gives the reason of a failure, or none.
std::optional<std::string> changePreferences(const QString &path, Oversized oversized,
                                             const std::function<bool(QSettings &)> &change)
{
    const std::optional<QString> target = changedFile(path);
    if (!target)
        return accessFailure(path);
    const QString folder = QFileInfo(*target).absolutePath();
    // Checked before the lock is waited for, so that a folder that cannot be written fails at once.
    if (!QDir().mkpath(folder) || !folderWritable(folder) || !writable(*target))
        return accessFailure(path);
    const QString lockPath = path + QStringLiteral(".lock");
    // The lock file, and the one taken while a stale lock is removed.
    for (const QString &usedPath : {lockPath, lockPath + QStringLiteral(".rmlock")}) {
        if (!lockPathUsable(usedPath))
            return "设置文件的锁文件不是普通文件: " + usedPath.toStdString();
    }

    const std::lock_guard changing(g_changeMutex);
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath)) {
        return lock.error() == QLockFile::LockFailedError ? "未能取得设置文件的锁: " + lockPath.toStdString()
                                                          : accessFailure(path);
    }
    removeAbandonedCopies(folder);
    bool keep = true;
    switch (fileState(path)) {
    case FileState::notAFile:
        return "设置文件不是普通文件";
    case FileState::tooLarge:
        if (oversized == Oversized::replace) {
            keep = false;
            break;
        }
        if (::unlink(QFile::encodeName(*target).constData()) != 0 && errno != ENOENT)
            return accessFailure(path);
        return syncFolder(folder) ? std::nullopt : std::optional(accessFailure(path));
    case FileState::usable:
        break;
    }

    // Made under the lock only: a copy found there while the lock is held is an ended change's.
    const QTemporaryDir staging(folder + QLatin1Char('/') + QLatin1String(kStagingTemplate));
    if (!staging.isValid())
        return accessFailure(path);
    const QString staged = staging.filePath(QStringLiteral("Vantorel.conf"));
    std::optional<CopyEndMark> mark;
    if (keep && QFileInfo::exists(*target)) {
        mark = CopyEndMark::make();
        bool unreadable = false;
        if (!copyWhole(*target, staged, mark->lines(), false, &unreadable))
            return unreadable ? readFailureOf(path) : accessFailure(path);
    }
    PrivateSettings settings(staged);
    if (settings->status() != QSettings::NoError) {
        return settings->status() == QSettings::AccessError ? readFailureOf(path)
                                                            : saveFailure(settings->status(), path);
    }
    if (mark && settings->value(mark->key) != mark->value)
        return readFailureOf(path);
    if (!change(*settings))
        return std::nullopt;
    if (mark)
        settings->remove(mark->key);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        return saveFailure(settings->status(), path);

    if (QFileInfo(staged).size() > SnapshotStore::kMaxFileBytes)
        return tooLargeFailure();
    // What the library wrote, copied anew and flushed here (a flush of the library's that failed
    // would go unseen), then read back on its own: every line the library writes ends with a
    // line break, and the file must hold exactly the entries meant.
    const QString replacement = staging.filePath(QStringLiteral("replacement.conf"));
    const std::optional<char> last = copyWhole(staged, replacement, {}, true);
    if (!last || (*last != '\n' && QFileInfo(replacement).size() > 0))
        return accessFailure(path);
    PrivateSettings check(replacement);
    if (!holdsExactly(check, *settings))
        return accessFailure(path);
    stampUniquely(replacement);
    if (::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(*target).constData()) != 0)
        return accessFailure(path);
    if (!syncFolder(folder))
        return accessFailure(path);
    return std::nullopt;
}

// The descriptions match those of the client's decoding errors.
std::string readFailure(bool missing)
{
    return ApiError::decoding(missing, {}).message();
}

} // namespace

void SnapshotWriter::number(QJsonObject &object, const char *key, double value)
{
    if (!std::isfinite(value)) {
        m_failed = true;
        return;
    }
    object.insert(QLatin1String(key), value);
}

void SnapshotWriter::integer(QJsonObject &object, const char *key, int64_t value)
{
    object.insert(QLatin1String(key), static_cast<qint64>(value));
}

void SnapshotWriter::text(QJsonObject &object, const char *key, const std::string &value)
{
    object.insert(QLatin1String(key), QString::fromStdString(value));
}

void SnapshotWriter::date(QJsonObject &object, const char *key, SnapshotTime value)
{
    number(object, key, referenceDateSeconds(value));
}

void SnapshotReader::fail(bool missing)
{
    if (!m_error)
        m_error = readFailure(missing);
}

std::string SnapshotReader::outOfRangeError()
{
    return readFailure(false);
}

double SnapshotReader::number(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble()) {
        fail(value.isUndefined() || value.isNull());
        return 0;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        fail(false);
        return 0;
    }
    return number;
}

int64_t SnapshotReader::integer(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble()) {
        fail(value.isUndefined() || value.isNull());
        return 0;
    }
    const double number = value.toDouble();
    // A whole number within the signed 64-bit range; 2^63 itself does not fit.
    if (number != std::floor(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0) {
        fail(false);
        return 0;
    }
    return value.toInteger(static_cast<qint64>(number));
}

int64_t SnapshotReader::count(const QJsonObject &object, const char *key)
{
    const int64_t value = integer(object, key);
    if (!failed() && (value < 0 || value > kMaxRows)) {
        fail(false);
        return 0;
    }
    return value;
}

std::string SnapshotReader::text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        fail(value.isUndefined() || value.isNull());
        return {};
    }
    return value.toString().toStdString();
}

SnapshotTime SnapshotReader::date(const QJsonObject &object, const char *key)
{
    const double seconds = number(object, key);
    // Far beyond any real snapshot time: the microsecond count would overflow.
    if (!failed() && std::fabs(seconds) > 1e11) {
        fail(false);
        return {};
    }
    return fromReferenceDateSeconds(seconds);
}

QJsonArray SnapshotReader::objects(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray()) {
        fail(value.isUndefined() || value.isNull());
        return {};
    }
    const QJsonArray array = value.toArray();
    if (array.size() > kMaxRows) {
        fail(false);
        return {};
    }
    for (const QJsonValue &element : array) {
        if (!element.isObject()) {
            fail(false);
            return {};
        }
    }
    return array;
}

QString SnapshotStore::fileName()
{
    QString folder;
    {
        const std::lock_guard lock(g_folderMutex);
        folder = g_folder;
    }
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/Vantorel/Vantorel.conf");
}

void SnapshotStore::setFolder(const QString &folder)
{
    {
        const std::lock_guard lock(g_folderMutex);
        g_folder = folder;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

void SnapshotStore::setLockWait(std::chrono::milliseconds wait)
{
    g_lockWaitMs = wait.count();
}

void SnapshotStore::write(const QByteArray &json, SnapshotTime lastUpdated) const
{
    const QString path = fileName();
    if (fileState(path) == FileState::notAFile) {
        logLine(m_texts.saveFailed, "设置文件不是普通文件");
        return;
    }
    const QLatin1String key(m_texts.key);
    // Not this program's when too large: replaced by a file holding only this snapshot.
    const std::optional<std::string> failure =
        changePreferences(path, Oversized::replace, [&](QSettings &settings) {
            settings.setValue(key, json);
            return true;
        });
    if (failure) {
        logLine(m_texts.saveFailed, *failure);
        return;
    }
    logLine(m_texts.saved, dateDescription(lastUpdated));
}

void SnapshotStore::reportUnencodable() const
{
    logLine(m_texts.saveFailed, "The data couldn’t be written because it isn’t in the correct format.");
}

std::optional<QByteArray> SnapshotStore::read(std::string &refusal) const
{
    const QString path = fileName();
    switch (fileState(path)) {
    case FileState::notAFile:
        logLine(m_texts.notFound, {});
        return std::nullopt;
    case FileState::tooLarge:
        refusal = "设置文件超过 " + std::to_string(kMaxFileBytes) + " 字节，未读取";
        return std::nullopt;
    case FileState::usable:
        break;
    }
    const QVariant value = preferences(path).value(QLatin1String(m_texts.key));
    if (!value.isValid() || value.typeId() != QMetaType::QByteArray) {
        logLine(m_texts.notFound, {});
        return std::nullopt;
    }
    return value.toByteArray();
}

void SnapshotStore::reportUndecodable(const std::string &error) const
{
    logLine(m_texts.decodeFailed, error);
}

void SnapshotStore::reportExpired() const
{
    logLine(m_texts.expired, {});
}

void SnapshotStore::reportLoaded(SnapshotTime lastUpdated) const
{
    logLine(m_texts.loaded, dateDescription(lastUpdated));
}

void SnapshotStore::remove() const
{
    const QString path = fileName();
    std::optional<std::string> failure;
    if (fileState(path) == FileState::notAFile) {
        failure = "设置文件不是普通文件";
    } else if (QFileInfo::exists(path)) {
        // No file holds no entry: nothing to lock or write. One too large is deleted whole.
        const QLatin1String key(m_texts.key);
        failure = changePreferences(path, Oversized::remove, [&](QSettings &settings) {
            if (!settings.contains(key))
                return false;
            settings.remove(key);
            return true;
        });
    }
    if (failure) {
        logLine(m_texts.clearFailed, *failure);
        return;
    }
    logLine(m_texts.cleared, {});
}

std::optional<QJsonObject> SnapshotStore::parseObject(const QByteArray &json, std::string &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = readFailure(false);
        return std::nullopt;
    }
    return document.object();
}

} // namespace vantorel
