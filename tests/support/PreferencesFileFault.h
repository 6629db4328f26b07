#pragma once

#include "runtime/SnapshotCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Puts something in the way of the preferences file while it lives, and clears it away when
// it ends (the store is then empty or holds what it held). Made and ended on a test's main
// thread; holds() answers for the thread that asks.
class PreferencesFileFault
{
public:
    enum Kind
    {
        fifo,           // a FIFO at the file's path: opening it for reading waits for a writer
        folder,         // a folder at the file's path
        readOnlyFile,   // the file, present, made read-only
        readOnlyFolder, // the file's folder made read-only
        folderIsAFile,  // a regular file where the file's folder belongs: no user can write there
        // What lies at the path of the file's lock:
        lockIsAFifo,                // a FIFO: reading it as a lock waits for a writer
        lockIsAFolder,              // a folder: it cannot be removed as a stale lock
        lockIsADevice,              // a link to /dev/zero: reading it as a lock never ends
        staleLock,                  // the lock of a process that has ended
        staleLockInReadOnlyFolder,  // that lock, in a folder made read-only: it cannot be removed
        staleLockWithRemovalFifo,   // that lock, with a FIFO where its removal takes a lock of its own
        heldLock,                   // the lock of a writer that keeps it
        // Locks no live writer holds, as writers ended on the way leave them:
        emptyLock,                     // made, but killed before it wrote its number
        emptyLockAndRemovalLock,       // that, and killed so again while removing a stale lock
        lockLeftByThisProcess,         // this process's, whose removal failed when it let it go
        garbledLock,                   // holding no process number
        staleLockWithEmptyRemovalLock, // of a process that has ended, and an empty removal lock
        // An empty lock a live writer holds, made a minute ago: not yet filled in, but kept.
        heldEmptyLock,
    };

    explicit PreferencesFileFault(Kind kind)
        : m_kind(kind)
        , m_path(vantorel::SnapshotStore::fileName())
        , m_folder(QFileInfo(m_path).path())
    {
        QDir().mkpath(m_folder);
        switch (kind) {
        case fifo:
            QFile::remove(m_path);
            ::mkfifo(QFile::encodeName(m_path).constData(), 0600);
            break;
        case folder:
            QFile::remove(m_path);
            QDir().mkdir(m_path);
            break;
        case readOnlyFile:
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            break;
        case readOnlyFolder:
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
            break;
        case folderIsAFile: {
            QDir(m_folder).removeRecursively();
            QFile file(m_folder);
            file.open(QIODevice::WriteOnly);
            break;
        }
        case lockIsAFifo:
            ::mkfifo(QFile::encodeName(lockPath()).constData(), 0600);
            break;
        case lockIsAFolder:
            QDir().mkdir(lockPath());
            break;
        case lockIsADevice:
            QFile::link(QStringLiteral("/dev/zero"), lockPath());
            break;
        case staleLock:
            writeStaleLock();
            break;
        case staleLockInReadOnlyFolder:
            writeStaleLock();
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
            break;
        case staleLockWithRemovalFifo:
            writeStaleLock();
            ::mkfifo(QFile::encodeName(removalLockPath()).constData(), 0600);
            break;
        case emptyLock:
            writeFile(lockPath(), {});
            break;
        case emptyLockAndRemovalLock:
            writeFile(lockPath(), {});
            writeFile(removalLockPath(), {});
            break;
        case lockLeftByThisProcess: {
            // What the lock holds while taken, left behind once it is let go.
            QLockFile lock(lockPath());
            QByteArray content;
            if (lock.lock()) {
                QFile taken(lockPath());
                if (taken.open(QIODevice::ReadOnly))
                    content = taken.readAll();
                lock.unlock();
            }
            writeFile(lockPath(), content);
            break;
        }
        case garbledLock:
            writeFile(lockPath(), "not a process\nvantorel\n");
            break;
        case staleLockWithEmptyRemovalLock:
            writeStaleLock();
            writeFile(removalLockPath(), {});
            break;
        case heldEmptyLock: {
            writeFile(lockPath(), {});
            const QByteArray name = QFile::encodeName(lockPath());
            const timespec aMinuteAgo[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
            ::utimensat(AT_FDCWD, name.constData(), aMinuteAgo, 0);
            m_heldFile = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (m_heldFile >= 0 && ::flock(m_heldFile, LOCK_EX | LOCK_NB) != 0) {
                ::close(m_heldFile);
                m_heldFile = -1;
            }
            break;
        }
        case heldLock:
            m_heldLock.emplace(lockPath());
            m_heldLock->lock();
            // Set up once the lock is held: from now on only a writer that waits opens it.
            m_lockOpened = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (m_lockOpened >= 0 &&
                ::inotify_add_watch(m_lockOpened, QFile::encodeName(lockPath()).constData(), IN_OPEN) < 0) {
                ::close(m_lockOpened);
                m_lockOpened = -1;
            }
            break;
        }
    }

    ~PreferencesFileFault()
    {
        switch (m_kind) {
        case fifo:
            removeFifo(m_path);
            break;
        case lockIsAFifo:
            removeFifo(lockPath());
            break;
        case lockIsAFolder:
            QDir().rmdir(lockPath());
            break;
        case lockIsADevice:
        case staleLock:
            QFile::remove(lockPath());
            break;
        case staleLockInReadOnlyFolder:
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::remove(lockPath());
            break;
        case staleLockWithRemovalFifo:
            removeFifo(removalLockPath());
            QFile::remove(lockPath());
            break;
        case heldLock:
            m_heldLock->unlock();
            if (m_lockOpened >= 0)
                ::close(m_lockOpened);
            break;
        case emptyLock:
        case emptyLockAndRemovalLock:
        case lockLeftByThisProcess:
        case garbledLock:
        case staleLockWithEmptyRemovalLock:
            QFile::remove(lockPath());
            QFile::remove(removalLockPath());
            break;
        case heldEmptyLock:
            if (m_heldFile >= 0)
                ::close(m_heldFile);
            QFile::remove(lockPath());
            break;
        case folder:
            QDir(m_path).removeRecursively();
            break;
        case readOnlyFile:
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            break;
        case readOnlyFolder:
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            break;
        case folderIsAFile:
            QFile::remove(m_folder);
            QDir().mkpath(m_folder);
            break;
        }
    }

    PreferencesFileFault(const PreferencesFileFault &) = delete;
    PreferencesFileFault &operator=(const PreferencesFileFault &) = delete;

    // False when the fault could not be made, or does not stop the calling thread: a
    // permission stops root only while a PermissionsBindThisThread of the thread lives.
    bool holds() const
    {
        switch (m_kind) {
        case readOnlyFile: {
            const int file = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
            if (file >= 0)
                ::close(file);
            return file < 0 && errno == EACCES;
        }
        case readOnlyFolder:
            return folderRefusesWriting();
        case fifo:
        case folder:
            return QFileInfo::exists(m_path) && !QFileInfo(m_path).isFile();
        case folderIsAFile:
            return QFileInfo(m_folder).isFile();
        case lockIsAFifo:
            return typeAt(lockPath()) == S_IFIFO;
        case lockIsAFolder:
            return typeAt(lockPath()) == S_IFDIR;
        case lockIsADevice:
            return typeAt(lockPath()) == S_IFLNK;
        case staleLock:
            return typeAt(lockPath()) == S_IFREG;
        case staleLockInReadOnlyFolder:
            return typeAt(lockPath()) == S_IFREG && folderRefusesWriting();
        case staleLockWithRemovalFifo:
            return typeAt(lockPath()) == S_IFREG && typeAt(removalLockPath()) == S_IFIFO;
        case heldLock:
            return m_heldLock && m_heldLock->isLocked();
        case emptyLock:
            return sizeAt(lockPath()) == 0;
        case emptyLockAndRemovalLock:
        case staleLockWithEmptyRemovalLock:
            return sizeAt(lockPath()) >= 0 && sizeAt(removalLockPath()) == 0;
        case lockLeftByThisProcess:
            return sizeAt(lockPath()) > 0 && lockNumber() == QCoreApplication::applicationPid();
        case garbledLock:
            return sizeAt(lockPath()) > 0 && lockNumber() == 0;
        case heldEmptyLock:
            return m_heldFile >= 0 && sizeAt(lockPath()) == 0;
        }
        return false;
    }

    // heldLock: whether a writer comes to wait for the lock (it reads the lock to learn whether
    // its holder lives) before `ended` answers true or `timeoutMs` pass.
    bool writerWaits(const std::function<bool()> &ended, int timeoutMs) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        pollfd opened{m_lockOpened, POLLIN, 0};
        for (;;) {
            const bool last = m_lockOpened < 0 || ended() || std::chrono::steady_clock::now() >= deadline;
            if (m_lockOpened >= 0 && ::poll(&opened, 1, last ? 0 : 10) > 0)
                return true;
            if (last)
                return false;
        }
    }

    // heldLock: lets the lock go before the fault ends.
    void releaseLock() { m_heldLock->unlock(); }

    const QString &path() const { return m_path; }
    // The lock every writer of the file takes, and the one taken to remove a stale lock.
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }
    QString removalLockPath() const { return lockPath() + QStringLiteral(".rmlock"); }

private:

    // The type of what lies at the path, links not followed; 0 for nothing.
    static mode_t typeAt(const QString &path)
    {
        struct stat status = {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
    }

    // The size of the regular file at the path, links not followed; -1 for anything else.
    static qint64 sizeAt(const QString &path)
    {
        struct stat status = {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
                   ? qint64(status.st_size)
                   : -1;
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

    // The process number the lock names; 0 for none.
    qint64 lockNumber() const
    {
        QFile lock(lockPath());
        return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
    }

    // A reader still waiting at the FIFO gets an empty file: a writer opens it, the path
    // goes, the writer closes.
    static void removeFifo(const QString &path)
    {
        const int writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        QFile::remove(path);
        if (writer >= 0)
            ::close(writer);
    }

    // Whether the calling thread is refused a new entry in the file's folder.
    bool folderRefusesWriting() const
    {
        const QString probe = m_folder + QStringLiteral("/.probe");
        if (::mkdir(QFile::encodeName(probe).constData(), 0700) == 0) {
            ::rmdir(QFile::encodeName(probe).constData());
            return false;
        }
        return errno == EACCES;
    }

    // The lock a process left when it ended mid-save: its number is that of a child that has
    // ended, so no process holds it.
    void writeStaleLock() const
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        QFile lock(lockPath());
        if (lock.open(QIODevice::WriteOnly))
            lock.write(QByteArray::number(child) + "\nvantorel\n\n");
    }

    Kind m_kind;
    QString m_path;
    QString m_folder;
    std::optional<QLockFile> m_heldLock;
    int m_lockOpened = -1; // heldLock: tells of every opening of the lock
    int m_heldFile = -1;   // heldEmptyLock: the writer's descriptor of the lock
};
