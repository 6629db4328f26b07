#pragma once

#include "runtime/SnapshotCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Puts something in the way of the preferences file while it lives, and clears it away when
// it ends (the store is then empty or holds what it held). Main thread of a test.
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
        case folderIsAFile:
            QDir(m_folder).removeRecursively();
            QFile file(m_folder);
            file.open(QIODevice::WriteOnly);
            break;
        }
    }

    ~PreferencesFileFault()
    {
        switch (m_kind) {
        case fifo: {
            // A reader still waiting at the FIFO gets an empty file: a writer opens it, the
            // path goes, the writer closes.
            const int writer = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NONBLOCK);
            QFile::remove(m_path);
            if (writer >= 0)
                ::close(writer);
            break;
        }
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

    // False when the fault could not be made or does not stop this user (permissions do not
    // bind root).
    bool holds() const
    {
        switch (m_kind) {
        case readOnlyFile:
            return ::access(QFile::encodeName(m_path).constData(), W_OK) != 0;
        case readOnlyFolder:
            return ::access(QFile::encodeName(m_folder).constData(), W_OK) != 0;
        case fifo:
        case folder:
            return QFileInfo::exists(m_path) && !QFileInfo(m_path).isFile();
        case folderIsAFile:
            return QFileInfo(m_folder).isFile();
        }
        return false;
    }

    const QString &path() const { return m_path; }

private:
    Kind m_kind;
    QString m_path;
    QString m_folder;
};
