#include "SnapshotCache.h"

#include "ModelTask.h"
#include "client/ApiError.h"
#include "core/ConsoleLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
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

// Takes the lock the moment it is free, removing a stale one (its process has ended) on the
// way. Gives up after the lock wait, and at once when the program is ending, so that neither a
// change nor the program's exit waits on a lock another writer keeps.
bool takeLock(QLockFile &lock)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lockWaitMs.load());
    const std::stop_token ending = ModelTask::shutdownToken();
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || ending.stop_requested() ||
            std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kLockRetry);
    }
}

// The private folder, beside the file, that holds a change's copy of it: the Xs become random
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

// What a change does with a file too large to be read, whose entries cannot be told apart
// without parsing it all.
enum class Oversized
{
    replace, // by a file holding only what the change puts there
    remove,  // with no file in its place
};

// Changes the preferences file under the lock file that every writer of it takes. The change
// is made to a copy in a private folder beside the file and then moved over it whole, so the
// settings library never waits on the shared lock itself, and a change that would leave a
// file this program refuses to read is not made. The file is judged under the lock: another
// writer may have replaced or removed it meanwhile. `change` answers false when there is
// nothing to change. Gives the reason of a failure, or none.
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
    if (!takeLock(lock)) {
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
        return std::nullopt;
    case FileState::usable:
        break;
    }

    // Made under the lock only: a copy found there while the lock is held is an ended change's.
    const QTemporaryDir staging(folder + QLatin1Char('/') + QLatin1String(kStagingTemplate));
    if (!staging.isValid())
        return accessFailure(path);
    const QString staged = staging.filePath(QStringLiteral("Vantorel.conf"));
    if (keep && QFileInfo::exists(*target) &&
        !(QFile::copy(*target, staged) && QFile::setPermissions(staged, QFile::permissions(*target))))
        return accessFailure(path);
    QSettings settings(staged, QSettings::NativeFormat);
    // The settings library keeps what it parsed of a file, under the file's path, after the
    // settings object ends, unless its last look found no file there; the copy's path is never
    // used again. However the change ends, the copy goes and the library looks once more.
    // That look writes a change whose write had failed, when it now can: that copy goes too.
    const auto forget = qScopeGuard([&] {
        const auto drop = [&] {
            QFile::remove(staged);
            settings.sync();
        };
        drop();
        if (QFileInfo::exists(staged))
            drop();
    });
    if (!change(settings))
        return std::nullopt;
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return saveFailure(settings.status(), path);
    if (QFileInfo(staged).size() > SnapshotStore::kMaxFileBytes)
        return "设置文件将超过 " + std::to_string(SnapshotStore::kMaxFileBytes) + " 字节，未写入";
    stampUniquely(staged);
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(*target).constData()) != 0)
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
