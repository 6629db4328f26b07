#include "SnapshotCache.h"

#include "client/ApiError.h"
#include "core/ConsoleLog.h"

#include <QJsonParseError>
#include <QJsonValue>
#include <QSettings>

#include <cmath>

namespace vantorel {

namespace {

QSettings preferences()
{
    return QSettings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel"));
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

void SnapshotStore::write(const QByteArray &json, SnapshotTime lastUpdated) const
{
    QSettings settings = preferences();
    settings.setValue(QLatin1String(m_texts.key), json);
    settings.sync();
    logLine(m_texts.saved, dateDescription(lastUpdated));
}

void SnapshotStore::reportUnencodable() const
{
    logLine(m_texts.saveFailed, "The data couldn’t be written because it isn’t in the correct format.");
}

std::optional<QByteArray> SnapshotStore::read() const
{
    const QVariant value = preferences().value(QLatin1String(m_texts.key));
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
    QSettings settings = preferences();
    settings.remove(QLatin1String(m_texts.key));
    settings.sync();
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
