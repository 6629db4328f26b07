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
    const char *clearFailed;  // + error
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
// file, with the console lines of each step. The file is opened only when it is a regular
// file no larger than kMaxFileBytes, or absent: anything else at its path (a FIFO, a device,
// a folder) could block the opening thread for good and is treated as no snapshot, reported
// once; a larger file is not one this program wrote and is neither parsed nor kept.
// A save or a clear changes the file under its lock file, which must likewise be absent or a
// small regular file, and is waited for a bounded time only (a lock that no live writer holds
// or can still be filling in is taken over); it judges the file once it holds the lock, changes
// the file a link leads to (made when not there yet) and keeps the link, and never leaves a
// file larger than kMaxFileBytes: a save replaces such a file, a clear deletes it. A change is
// done only once the new file is read back whole, holds exactly the entries meant and is on the
// disk: a full disk, a failed write, read or flush, or a copy that could not be opened is a
// failure. Each step that fails writes its line with the reason and leaves the file as it was.
// Safe from any thread: every call uses its own settings object.
class SnapshotStore
{
public:
    // The largest preferences file that is read. It holds the two snapshots, which for the
    // whole market of about 1,200 contracts come to well under 1 MB together (a holdings
    // snapshot of kMaxRows rows, more than any scan lists, takes about 3 MB). A file beyond
    // this was not written by this program; its parsing alone would take seconds.
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

    explicit SnapshotStore(const SnapshotTexts &texts) : m_texts(texts) {}

    // The file: Vantorel/Vantorel.conf in the user's configuration folder, the one
    // QSettings("Vantorel", "Vantorel") uses.
    static QString fileName();
    // Keeps the preferences in `folder` instead, for this store and for QSettings alike.
    // Called before any snapshot is read or written.
    static void setFolder(const QString &folder);
    // How long a save or clear waits for a lock that another writer holds: kLockWait unless
    // set. A test that holds the lock itself while it changes the file lengthens it, so that
    // a busy machine cannot make the change give up first.
    static constexpr std::chrono::milliseconds kLockWait{2000};
    static void setLockWait(std::chrono::milliseconds wait);

    // Stores the bytes, or writes the save-failure line with the reason when they could not
    // be stored.
    void write(const QByteArray &json, SnapshotTime lastUpdated) const;
    void reportUnencodable() const;
    // The stored bytes; none (with its line) when there is no entry or it is not data, or
    // none with `refusal` set when the file is too large to be read.
    std::optional<QByteArray> read(std::string &refusal) const;
    void reportUndecodable(const std::string &error) const;
    void reportExpired() const;
    void reportLoaded(SnapshotTime lastUpdated) const;
    // Deletes the entry (none is no failure), or writes the clear-failure line with the reason.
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
        std::string error;
        const std::optional<QByteArray> bytes = m_store.read(error);
        if (!bytes && error.empty())
            return std::nullopt;
        const std::optional<QJsonObject> object =
            bytes ? SnapshotStore::parseObject(*bytes, error) : std::optional<QJsonObject>();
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
