#pragma once

#include "SnapshotTime.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <optional>
#include <string>

namespace vantorel {

// The key and console texts of one snapshot entry.
struct SnapshotTexts
{
    const char *key;
    const char *saved;        // + lastUpdated
    const char *saveFailed;   // + error
    const char *notFound;
    const char *decodeFailed; // + error
    const char *expired;
    const char *loaded;       // + lastUpdated
    const char *cleared;
};

// Each stored record type specialises this with:
//   static const SnapshotTexts texts;
//   static SnapshotTime lastUpdated(const Snapshot &);
//   static void encode(const Snapshot &, QJsonObject &, SnapshotWriter &);
//   static Snapshot decode(const QJsonObject &, SnapshotReader &); // reader.failed(): it did not
template <typename Snapshot>
struct SnapshotCodec;

// Builds a snapshot's JSON object; a number with no JSON form (infinite, not a number)
// spoils it. Used by one save at a time, on the saving thread.
class SnapshotWriter
{
public:
    void number(QJsonObject &object, const char *key, double value);
    void integer(QJsonObject &object, const char *key, int64_t value);
    void text(QJsonObject &object, const char *key, const std::string &value);
    void date(QJsonObject &object, const char *key, SnapshotTime value);
    bool failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// Reads required members of the stored JSON with their types and ranges checked; the first
// missing, mistyped or out-of-range member marks the whole read as failed and gives its
// description. Used by one load at a time, on the loading thread.
class SnapshotReader
{
public:
    // More rows than any scan can produce (the exchange lists about 1,200 contracts): a
    // stored list or count beyond it was not written by this program.
    static constexpr int64_t kMaxRows = 10'000;

    // A finite number.
    double number(const QJsonObject &object, const char *key);
    int64_t integer(const QJsonObject &object, const char *key);
    // A whole number of contracts: 0 to kMaxRows.
    int64_t count(const QJsonObject &object, const char *key);
    std::string text(const QJsonObject &object, const char *key);
    SnapshotTime date(const QJsonObject &object, const char *key);
    // The member must be an array of at most kMaxRows objects.
    QJsonArray objects(const QJsonObject &object, const char *key);

    bool failed() const { return m_error.has_value(); }
    const std::string &error() const { return *m_error; }
    void fail(bool missing);

    // The description of a member whose type is right but whose value cannot be.
    static std::string outOfRangeError();

private:
    std::optional<std::string> m_error;
};

// The stored entry itself: one data value under a key in the application's preferences
// store (organisation and application "Vantorel"), with the console lines of each step.
// Safe from any thread: every call uses its own settings object.
class SnapshotStore
{
public:
    explicit SnapshotStore(const SnapshotTexts &texts) : m_texts(texts) {}

    void write(const QByteArray &json, SnapshotTime lastUpdated) const;
    void reportUnencodable() const;
    // The stored bytes; none (with its line) when there is no entry or it is not data.
    std::optional<QByteArray> read() const;
    void reportUndecodable(const std::string &error) const;
    void reportExpired() const;
    void reportLoaded(SnapshotTime lastUpdated) const;
    void remove() const;

    // Parses the top-level JSON object; none with a description for anything else.
    static std::optional<QJsonObject> parseObject(const QByteArray &json, std::string &error);

private:
    const SnapshotTexts &m_texts;
};

// One snapshot entry of record type `Snapshot`, valid for 600 seconds; the cache managers
// of the screens are this with their own record and texts. Runs on any thread.
template <typename Snapshot>
class SnapshotCache
{
public:
    static constexpr std::chrono::seconds kLifetime{600};
    // How far ahead of the clock a stored date may lie and still be read.
    static constexpr std::chrono::seconds kLargestClockStep{60};

    explicit SnapshotCache(WallClock clock = systemNow)
        : m_store(SnapshotCodec<Snapshot>::texts)
        , m_clock(std::move(clock))
    {
    }
    virtual ~SnapshotCache() = default;

    // Never fails towards the caller: an unencodable snapshot writes a line and is not stored.
    void saveCache(const Snapshot &snapshot) const
    {
        SnapshotWriter writer;
        QJsonObject object;
        SnapshotCodec<Snapshot>::encode(snapshot, object, writer);
        if (writer.failed()) {
            m_store.reportUnencodable();
            return;
        }
        m_store.write(QJsonDocument(object).toJson(QJsonDocument::Compact),
                      SnapshotCodec<Snapshot>::lastUpdated(snapshot));
    }

    // The stored snapshot when it decodes and is at most 600 seconds old; an unreadable or
    // expired entry is removed.
    std::optional<Snapshot> loadCache() const
    {
        const std::optional<QByteArray> bytes = m_store.read();
        if (!bytes)
            return std::nullopt;
        std::string error;
        const std::optional<QJsonObject> object = SnapshotStore::parseObject(*bytes, error);
        std::optional<Snapshot> snapshot;
        if (object) {
            SnapshotReader reader;
            Snapshot decoded = SnapshotCodec<Snapshot>::decode(*object, reader);
            if (reader.failed())
                error = reader.error();
            else
                snapshot = std::move(decoded);
        }
        // A snapshot from the future was not taken by this clock: it would pass for fresh
        // for as long as it likes. A minute covers small clock corrections.
        if (snapshot && SnapshotCodec<Snapshot>::lastUpdated(*snapshot) - m_clock() > kLargestClockStep) {
            snapshot.reset();
            error = SnapshotReader::outOfRangeError();
        }
        if (!snapshot) {
            m_store.reportUndecodable(error);
            clearCache();
            return std::nullopt;
        }
        const SnapshotTime lastUpdated = SnapshotCodec<Snapshot>::lastUpdated(*snapshot);
        if (isOlderThan(lastUpdated, m_clock(), kLifetime)) {
            m_store.reportExpired();
            clearCache();
            return std::nullopt;
        }
        m_store.reportLoaded(lastUpdated);
        return snapshot;
    }

    void clearCache() const { m_store.remove(); }

    bool isCacheValid() const
    {
        const std::optional<Snapshot> snapshot = loadCache();
        return snapshot && !isOlderThan(SnapshotCodec<Snapshot>::lastUpdated(*snapshot), m_clock(), kLifetime);
    }

private:
    SnapshotStore m_store;
    WallClock m_clock;
};

} // namespace vantorel
