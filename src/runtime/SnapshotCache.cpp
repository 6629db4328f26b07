#include "SnapshotCache.h"

#include "client/ApiError.h"
#include "core/ConsoleLog.h"

#include <QFile>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <mutex>
#include <optional>

#include <sys/stat.h>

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

// Why a save whose settings did not sync stored nothing.
std::string saveFailure(QSettings::Status status, const QString &path)
{
    return (status == QSettings::FormatError ? "设置文件格式有误，未能写入: " : "无法写入设置文件: ") +
           path.toStdString();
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

void SnapshotStore::write(const QByteArray &json, SnapshotTime lastUpdated) const
{
    const QString path = fileName();
    switch (fileState(path)) {
    case FileState::notAFile:
        logLine(m_texts.saveFailed, "设置文件不是普通文件");
        return;
    case FileState::tooLarge:
        // Not this program's: replaced by a file holding only this snapshot.
        if (!QFile::remove(path)) {
            logLine(m_texts.saveFailed, saveFailure(QSettings::AccessError, path));
            return;
        }
        break;
    case FileState::usable:
        break;
    }
    QSettings settings = preferences(path);
    settings.setValue(QLatin1String(m_texts.key), json);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        logLine(m_texts.saveFailed, saveFailure(settings.status(), path));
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
    switch (fileState(path)) {
    case FileState::notAFile:
        break;
    case FileState::tooLarge:
        // Its entries cannot be told apart without parsing it all.
        QFile::remove(path);
        break;
    case FileState::usable: {
        QSettings settings = preferences(path);
        settings.remove(QLatin1String(m_texts.key));
        settings.sync();
        break;
    }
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
