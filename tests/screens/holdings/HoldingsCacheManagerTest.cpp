/*
 * Tests HoldingsCacheManager, which keeps one snapshot of rows under the HoldingsCache entry of
 * the preferences file and reports each load, save and clear as console lines. Each test starts
 * from cleared preferences, builds managers for the fixed time kNow through managerAt from
 * HoldingsStoreFiles, and checks the captured lines, the stored value and the file's bytes. Data
 * functions feed malformed, bounding and faulty cases into shared test bodies. The fault tests set
 * up an unusable file, held, stale or odd locks, failing disk operations, links and leftover copy
 * folders. They run changes on a worker thread with a time limit, so a change that hangs fails the
 * test instead of blocking the run.
 */
#include "HoldingsCacheManagerTest.h"
#include "HoldingsStoreFiles.h"

#include "support/QtTestRun.h"
#include "support/TestExchange.h"
#include "screens/holdings/HoldingsCacheManager.h"
#include "support/ConsoleCapture.h"
#include "support/FileFaults.h"
#include "support/PreferencesFileFault.h"
#include "support/ThreadPermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <set>
#include <thread>

// Lets FileFaults::Plan be carried in a QTest data column, which the table of
// changeNotWrittenWholeIsReportedAndLeavesTheFile needs.
Q_DECLARE_METATYPE(FileFaults::Plan)

using namespace std::chrono_literals;
using vantorel::SnapshotStore;
using vantorel::SnapshotTime;
using namespace HoldingsStoreFiles;

namespace {

// Writes a raw value into the entry without going through the manager, so tests can plant
// malformed, bounding or wrongly typed data; sync puts it on disk before a manager reads the file.
void store(const QVariant &value)
{
    QSettings settings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel"));
    settings.setValue(QStringLiteral("HoldingsCache"), value);
    settings.sync();
}

// Long enough for any store operation on a loaded machine; an opening that waits for a
// writer never ends.
constexpr int kStoreTimeoutMs = 30'000;

// What lies beside the preferences file under the name of a change's private copy folder.
QStringList copyFolders()
{
    // Hidden and system entries are included because a copy folder's name starts with a dot; a
    // link of that name is listed too, since AllEntries takes links.
    return QDir(QFileInfo(SnapshotStore::fileName()).path())
        .entryList({QStringLiteral(".Vantorel.conf-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// Adds an entry of another program's to the preferences file as it lies on disk.
bool appendForeignEntry()
{
    QFile file(SnapshotStore::fileName());
    // The group and key come back through foreignValue as Foreign/blob; a change that rewrites
    // only its own entry has to keep them.
    return file.open(QIODevice::Append) && file.write("[Foreign]\nblob=kept\n") > 0;
}

// Clears the entry, or saves a snapshot; gives the console lines that wrote.
QStringList changeStore(bool clear)
{
    ConsoleCapture console;
    const HoldingsCacheManager manager = managerAt(kNow);
    if (clear)
        manager.clearCache();
    else
        manager.saveCache(HoldingsCache{{row("BUSDT", "0.9")}, kNow});
    return console.lines();
}

// Whether the lines are the one line of a clear, or a save, that succeeded.
bool reportSuccess(const QStringList &lines, bool clear)
{
    // Only the start is compared because the save's line goes on with the snapshot's time; exactly
    // one line must have been written.
    const QString success = clear ? QStringLiteral("大户持仓量缓存数据已清除") : QStringLiteral("大户持仓量数据已缓存");
    return lines.size() == 1 && lines.at(0).startsWith(success);
}

// What another writer of the file does while a change waits for the lock.
enum class Meanwhile
{
    nothing,
    removed,
    // A file within the limit, holding our entry and another program's, takes the file's place.
    smallFileMovedIn,
};

QVariant foreignValue(const QString &path)
{
    // Reads the other program's entry from any settings file, such as a link's target or the
    // moved-in file.
    return QSettings(path, QSettings::NativeFormat).value(QStringLiteral("Foreign/blob"));
}

// A snapshot of forty rows, far larger than validJson().
HoldingsCache fortyRows()
{
    HoldingsCache snapshot{{}, kNow};
    for (int i = 0; i < 40; ++i)
        snapshot.filteredSymbols.push_back(row("S" + std::to_string(i) + "USDT", "0.9"));
    return snapshot;
}

} // namespace

void HoldingsCacheManagerTest::init()
{
    // Runs before each test function, so every test starts with no stored snapshot.
    vantorel::test::clearPreferences();
}

void HoldingsCacheManagerTest::savedSnapshotLoadsBackUnchanged()
{
    const HoldingsCacheManager manager = managerAt(kNow);
    // Ten seconds old, well within the lifetime, so the load succeeds and both lines show that
    // same time.
    const HoldingsCache saved{{row("AUSDT", "0.8"), row("BUSDT", "0.95")}, kNow - 10s};
    ConsoleCapture console;
    manager.saveCache(saved);
    const std::optional<HoldingsCache> loaded = manager.loadCache();
    QVERIFY(loaded);
    QVERIFY(loaded->filteredSymbols == saved.filteredSymbols);
    QVERIFY(loaded->lastUpdated == saved.lastUpdated);
    QCOMPARE(console.lines(), (QStringList{QStringLiteral("大户持仓量数据已缓存，时间: 2024-06-13 19:33:10 +0000"),
                                           QStringLiteral("加载大户持仓量缓存数据成功，更新时间: 2024-06-13 19:33:10 +0000")}));

    // An empty result is a snapshot like any other.
    manager.saveCache(HoldingsCache{{}, kNow});
    const std::optional<HoldingsCache> empty = manager.loadCache();
    QVERIFY(empty);
    QVERIFY(empty->filteredSymbols.empty());
}

void HoldingsCacheManagerTest::storedFormatIsCompactJsonWithReferenceDate()
{
    managerAt(kNow).saveCache(HoldingsCache{{row("AUSDT", "0.8")}, kNow});
    const QVariant value = storedValue();
    // The entry is stored as bytes; a text value is not read back, as
    // textValueCountsAsNoEntryAndStays shows.
    QCOMPARE(value.typeId(), QMetaType::QByteArray);
    const QByteArray bytes = value.toByteArray();
    // No line break means the JSON is compact rather than indented.
    QVERIFY(!bytes.contains('\n'));
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // kNow is written as seconds with a fraction: 740000000.25.
    QCOMPARE(object.value(QStringLiteral("lastUpdated")).toDouble(), 740'000'000.25);
    const QJsonObject first = object.value(QStringLiteral("filteredSymbols")).toArray().first().toObject();
    // QJsonObject::keys() returns names sorted, so this checks the set of nine members, not the
    // order in which they were written.
    QCOMPARE(first.keys(), (QStringList{"accountLongAccount", "accountLongShortRatio", "accountShortAccount",
                                        "fundingRate", "longAccount", "longShortRatio", "priceChangePercent",
                                        "shortAccount", "symbol"}));
    // The trailing zero survives, so the value is kept as text and not turned into a number.
    QCOMPARE(first.value(QStringLiteral("priceChangePercent")).toString(), QStringLiteral("-1.250"));
}

void HoldingsCacheManagerTest::unreadableEntryIsDeleted_data()
{
    QTest::addColumn<QByteArray>("stored");
    // Each broken variant changes one thing in otherwise valid JSON: a member removed together
    // with its comma, a text turned into a number, or the date removed.
    QByteArray missingMember = validJson();
    missingMember.replace(R"("shortAccount":"0.56",)", "");
    QByteArray numberForText = validJson();
    numberForText.replace(R"("longShortRatio":"0.8")", R"("longShortRatio":0.8)");
    QByteArray noDate = validJson();
    noDate.replace(R"(,"lastUpdated":740000000.25)", "");
    QTest::newRow("not JSON") << QByteArray("{\"filteredSymbols\":[");
    QTest::newRow("row without a member") << missingMember;
    QTest::newRow("number where a text belongs") << numberForText;
    QTest::newRow("no lastUpdated") << noDate;
    QTest::newRow("array at the top") << QByteArray("[]");
    // One row past the 10,000 that entriesAtTheBoundsLoadAndStayAsStored accepts.
    QTest::newRow("more rows than a scan can produce") << jsonWith(10'001);
    // With kNow at 740000000.25, this date is 60.01 s ahead, just past the minute that the bounds
    // test accepts at 740000060.25.
    QTest::newRow("dated over a minute ahead") << jsonWith(1, "740000060.26");
    QTest::newRow("date beyond any clock") << jsonWith(1, "1e300");
}

void HoldingsCacheManagerTest::entriesAtTheBoundsLoadAndStayAsStored_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("rows");
    QTest::newRow("as written") << validJson() << 1;
    QTest::newRow("no rows") << jsonWith(0) << 0;
    QTest::newRow("as many rows as allowed") << jsonWith(10'000) << 10'000;
    QTest::newRow("dated a minute ahead") << jsonWith(1, "740000060.25") << 1;
}

void HoldingsCacheManagerTest::entriesAtTheBoundsLoadAndStayAsStored()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, rows);
    store(stored);
    const std::optional<HoldingsCache> snapshot = managerAt(kNow).loadCache();
    QVERIFY(snapshot);
    QCOMPARE(snapshot->filteredSymbols.size(), size_t(rows));
    // Loading a valid entry leaves its bytes exactly as stored; nothing is written back in another
    // form.
    QCOMPARE(storedValue().toByteArray(), stored);
}

void HoldingsCacheManagerTest::unreadableEntryIsDeleted()
{
    QFETCH(QByteArray, stored);
    store(stored);
    ConsoleCapture console;
    QVERIFY(!managerAt(kNow).loadCache());
    const QStringList lines = console.lines();
    // One line for the parse failure, then the clear's line, because an unreadable entry is
    // removed.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("解析大户持仓量缓存数据失败: ")));
    // The failure line must carry a reason after its fixed prefix.
    QVERIFY(lines.at(0).size() > QStringLiteral("解析大户持仓量缓存数据失败: ").size());
    QCOMPARE(lines.at(1), QStringLiteral("大户持仓量缓存数据已清除"));
    // The entry is gone, so the next load finds nothing.
    QVERIFY(!storedValue().isValid());
}

void HoldingsCacheManagerTest::textValueCountsAsNoEntryAndStays()
{
    // The same JSON stored as a QString counts as no entry at all and is left in place rather than
    // cleared.
    store(QString::fromUtf8(validJson()));
    ConsoleCapture console;
    QVERIFY(!managerAt(kNow).loadCache());
    QCOMPARE(console.lines(), QStringList{QStringLiteral("没有找到大户持仓量缓存数据")});
    QCOMPARE(storedValue().typeId(), QMetaType::QString);

    // Extra members are ignored.
    QByteArray extra = validJson();
    // An unknown member is inserted before lastUpdated.
    extra.replace(R"("lastUpdated")", R"("version":3,"lastUpdated")");
    store(extra);
    QVERIFY(managerAt(kNow).loadCache());
}

void HoldingsCacheManagerTest::lifetimeIsSixHundredSecondsInclusive_data()
{
    QTest::addColumn<int64_t>("ageMicroseconds");
    QTest::addColumn<bool>("loads");
    // Ages are in microseconds before kNow: exactly 600 s still loads, 1 ms more does not, and a
    // negative age puts the snapshot 60 s ahead, which loads.
    QTest::newRow("exactly 600 s") << int64_t{600'000'000} << true;
    QTest::newRow("600.001 s") << int64_t{600'001'000} << false;
    QTest::newRow("601 s") << int64_t{601'000'000} << false;
    QTest::newRow("a minute in the future") << int64_t{-60'000'000} << true;
}

void HoldingsCacheManagerTest::lifetimeIsSixHundredSecondsInclusive()
{
    QFETCH(int64_t, ageMicroseconds);
    QFETCH(bool, loads);
    const SnapshotTime taken = kNow - std::chrono::microseconds(ageMicroseconds);
    managerAt(kNow).saveCache(HoldingsCache{{row("AUSDT", "0.8")}, taken});
    ConsoleCapture console;
    QCOMPARE(managerAt(kNow).loadCache().has_value(), loads);
    // isCacheValid must agree with loadCache; when the snapshot has expired, the load before it
    // has already removed the entry.
    QCOMPARE(managerAt(kNow).isCacheValid(), loads);
    if (!loads) {
        // Only the first two lines are compared, so later calls may write more.
        QCOMPARE(console.lines().mid(0, 2),
                 (QStringList{QStringLiteral("大户持仓量缓存数据已过期"), QStringLiteral("大户持仓量缓存数据已清除")}));
        QVERIFY(!storedValue().isValid());
    }
}

void HoldingsCacheManagerTest::clearWithoutEntryStillWritesItsLine()
{
    ConsoleCapture console;
    managerAt(kNow).clearCache();
    QCOMPARE(console.lines(), QStringList{QStringLiteral("大户持仓量缓存数据已清除")});
}

void HoldingsCacheManagerTest::rowHashCoversItsNineTextsInOrder()
{
    const std::hash<SymbolData> hash;
    const SymbolData base = row("AUSDT", "0.8");
    // Two rows built alike must hash alike.
    QCOMPARE(hash(base), hash(row("AUSDT", "0.8")));
    std::set<std::size_t> seen{hash(base)};
    // Changing any one text changes the hash.
    for (std::string SymbolData::*field :
         {&SymbolData::symbol, &SymbolData::longShortRatio, &SymbolData::longAccount, &SymbolData::shortAccount,
          &SymbolData::priceChangePercent, &SymbolData::fundingRate, &SymbolData::accountLongShortRatio,
          &SymbolData::accountLongAccount, &SymbolData::accountShortAccount}) {
        SymbolData changed = base;
        // One field at a time gets a character appended; the set must grow each time, so all ten
        // hashes, base included, differ.
        changed.*field += "1";
        QVERIFY(seen.insert(hash(changed)).second);
    }
    // The same texts in other fields make another row and another hash.
    SymbolData swapped = base;
    std::swap(swapped.longAccount, swapped.shortAccount);
    // Swapping two fields must change the hash, so a text's position counts and not just the set
    // of texts.
    QVERIFY(hash(swapped) != hash(base));
}

void HoldingsCacheManagerTest::pathHoldingNoFileIsNeitherReadNorWritten_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("FIFO") << int(PreferencesFileFault::fifo);
    QTest::newRow("folder") << int(PreferencesFileFault::folder);
}

void HoldingsCacheManagerTest::pathHoldingNoFileIsNeitherReadNorWritten()
{
    QFETCH(int, kind);
    ConsoleCapture console;
    std::atomic<bool> done{false};
    std::optional<HoldingsCache> loaded;
    // Declared before the fault: should an operation wait at the FIFO after all, the fault's
    // end releases it before the thread is joined.
    std::jthread worker;
    const PreferencesFileFault fault{PreferencesFileFault::Kind(kind)};
    QVERIFY(fault.holds());
    // The operations run on a worker so that, should an open block at the FIFO, the test times out
    // instead of hanging.
    worker = std::jthread([&] {
        const HoldingsCacheManager manager = managerAt(kNow);
        loaded = manager.loadCache();
        manager.saveCache(HoldingsCache{{row("AUSDT", "0.8")}, kNow});
        manager.clearCache();
        done = true;
    });
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, kStoreTimeoutMs);
    const QStringList lines = console.lines();
    // The lines are taken and the capture ended before the first check, because a failing QVERIFY
    // returns at once.
    console.restore();
    QVERIFY2(ended, "a store operation is still waiting");

    // Like no snapshot at all, with one line that says why, and what is there stays.
    QVERIFY(!loaded);
    // One warning that names the path, the load's no-snapshot line, then one failure each for the
    // save and the clear.
    QCOMPARE(lines,
             (QStringList{QStringLiteral("设置文件不是普通文件，不读取也不保存缓存数据: ") + fault.path(),
                          QStringLiteral("没有找到大户持仓量缓存数据"),
                          QStringLiteral("缓存大户持仓量数据失败: 设置文件不是普通文件"),
                          QStringLiteral("清除大户持仓量缓存数据失败: 设置文件不是普通文件")}));
    // The FIFO or folder is still in place after all three operations.
    QVERIFY(fault.holds());
}

void HoldingsCacheManagerTest::failedChangeIsReportedAndLeavesTheFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("oversized");
    const QString path = SnapshotStore::fileName();
    const QString cannotWrite = QStringLiteral("无法写入设置文件: ") + path;
    const QString lockNotAFile = QStringLiteral("设置文件的锁文件不是普通文件: ") + path + QStringLiteral(".lock");
    const QString lockKept = QStringLiteral("未能取得设置文件的锁: ") + path + QStringLiteral(".lock");
    struct Row
    {
        const char *name;
        PreferencesFileFault::Kind kind;
        QString reason;
        bool alsoClear; // there is an entry left to clear
    };
    // Each fault is paired with the reason its failure line must end with: a held lock, empty or
    // not, gives the lock-not-taken reason, and a lock that is not a regular file gives the
    // not-a-file reason.
    const Row rows[] = {
        {"read-only file", PreferencesFileFault::readOnlyFile, cannotWrite, true},
        {"read-only folder", PreferencesFileFault::readOnlyFolder, cannotWrite, true},
        {"folder taken by a file", PreferencesFileFault::folderIsAFile, cannotWrite, false},
        {"lock is a FIFO", PreferencesFileFault::lockIsAFifo, lockNotAFile, true},
        {"lock is a folder", PreferencesFileFault::lockIsAFolder, lockNotAFile, true},
        {"lock is a link to a device", PreferencesFileFault::lockIsADevice, lockNotAFile, true},
        {"stale lock in a read-only folder", PreferencesFileFault::staleLockInReadOnlyFolder, cannotWrite, true},
        {"stale lock whose removal lock is a FIFO", PreferencesFileFault::staleLockWithRemovalFifo,
         QStringLiteral("设置文件的锁文件不是普通文件: ") + path + QStringLiteral(".lock.rmlock"), true},
        {"lock kept by another writer", PreferencesFileFault::heldLock, lockKept, true},
        {"empty lock kept by a writer filling it in", PreferencesFileFault::heldEmptyLock, lockKept, true},
    };
    for (const Row &row : rows) {
        // Each fault gives a save row and, where an entry remains to be removed, a clear row.
        QTest::addRow("save, %s", row.name) << int(row.kind) << false << row.reason << false;
        if (row.alsoClear)
            QTest::addRow("clear, %s", row.name) << int(row.kind) << true << row.reason << false;
    }
    // A file too large to be read is deleted whole, under the lock like any change.
    QTest::newRow("clear of a file past the limit, lock kept by another writer")
        << int(PreferencesFileFault::heldLock) << true << lockKept << true;
    QTest::newRow("clear of a file past the limit, lock is a FIFO")
        << int(PreferencesFileFault::lockIsAFifo) << true << lockNotAFile << true;
}

void HoldingsCacheManagerTest::failedChangeIsReportedAndLeavesTheFile()
{
    QFETCH(int, kind);
    QFETCH(bool, clear);
    QFETCH(QString, reason);
    QFETCH(bool, oversized);
    const HoldingsCacheManager manager = managerAt(kNow);
    // A snapshot a minute old puts an entry in the file, so a clear has something to remove.
    manager.saveCache(HoldingsCache{{row("AUSDT", "0.8")}, kNow - 60s});
    if (oversized)
        QVERIFY(writeStoreFile(validJson(), SnapshotStore::kMaxFileBytes + 1));
    std::atomic<bool> done{false};
    std::atomic<bool> held{false};
    // Declared before the fault: should the change wait at a FIFO after all, the fault's end
    // releases it before the thread is joined.
    std::jthread worker;
    const PreferencesFileFault fault{PreferencesFileFault::Kind(kind)};
    const QByteArray before = storeFileBytes();

    ConsoleCapture console;
    worker = std::jthread([&] {
        // held is set on the worker, so the fault is checked for the thread that makes the change;
        // the main thread reads the result afterwards.
        const PermissionsBindThisThread binding;
        held = fault.holds();
        if (held && clear)
            manager.clearCache();
        else if (held)
            manager.saveCache(HoldingsCache{{row("BUSDT", "0.9")}, kNow});
        done = true;
    });
    // The time limit turns a change stuck at a lock or a FIFO into a failure instead of a hang.
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, kStoreTimeoutMs);
    const QStringList lines = console.lines();
    console.restore();
    QVERIFY2(ended, "the change is still waiting");
    QVERIFY2(held, "the fault does not stop the changing thread");
    const QString line = clear ? QStringLiteral("清除大户持仓量缓存数据失败: ") : QStringLiteral("缓存大户持仓量数据失败: ");
    // Exactly one line: the change's failure prefix followed by the row's reason.
    QCOMPARE(lines, QStringList{line + reason});
    // The failed change must leave the file byte for byte as it was.
    QCOMPARE(storeFileBytes(), before);
}

void HoldingsCacheManagerTest::lockNoLiveWriterHoldsIsTakenOver_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("lock of an ended writer") << int(PreferencesFileFault::staleLock);
    QTest::newRow("empty lock") << int(PreferencesFileFault::emptyLock);
    QTest::newRow("empty lock and empty removal lock") << int(PreferencesFileFault::emptyLockAndRemovalLock);
    QTest::newRow("lock left by this process") << int(PreferencesFileFault::lockLeftByThisProcess);
    QTest::newRow("lock without a process number") << int(PreferencesFileFault::garbledLock);
    QTest::newRow("lock of an ended writer, empty removal lock")
        << int(PreferencesFileFault::staleLockWithEmptyRemovalLock);
}

void HoldingsCacheManagerTest::lockNoLiveWriterHoldsIsTakenOver()
{
    QFETCH(int, kind);
    const HoldingsCacheManager manager = managerAt(kNow);
    // Far below the age at which any lock counts as stale whoever wrote it (30 s), so only the
    // judgement of its writer can let the save through; long enough for a busy machine.
    SnapshotStore::setLockWait(10s);
    // Restores the default wait even when a check fails and returns early.
    const auto shortWait = qScopeGuard([] { SnapshotStore::setLockWait(SnapshotStore::kLockWait); });
    const PreferencesFileFault fault{PreferencesFileFault::Kind(kind)};
    QVERIFY(fault.holds());
    ConsoleCapture console;
    manager.saveCache(HoldingsCache{{row("BUSDT", "0.9")}, kNow});
    const QStringList lines = console.lines();
    console.restore();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("大户持仓量数据已缓存")), qPrintable(lines.at(0)));
    // Both the lock and its removal lock are gone after the save.
    QVERIFY(!QFileInfo::exists(fault.lockPath()));
    QVERIFY(!QFileInfo::exists(fault.removalLockPath()));
    const std::optional<HoldingsCache> loaded = manager.loadCache();
    QVERIFY(loaded);
    // The row just saved, not anything planted by the fault, is what loads.
    QCOMPARE(loaded->filteredSymbols.at(0).symbol, std::string("BUSDT"));
}

void HoldingsCacheManagerTest::changeNotWrittenWholeIsReportedAndLeavesTheFile_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<FileFaults::Plan>("plan");
    QTest::addColumn<QString>("reason");
    // The file before: one row and another program's entry. A save puts forty rows in it.
    QVERIFY(writeStoreFile(validJson(), 0) && appendForeignEntry());
    // Measured with the same writes the test function makes, so the cut points below land where
    // intended.
    const qint64 before = QFileInfo(SnapshotStore::fileName()).size();
    {
        ConsoleCapture quiet;
        managerAt(kNow).saveCache(fortyRows());
    }
    const QByteArray afterBytes = storeFileBytes();
    const qint64 after = afterBytes.size();
    // The forty-row file must be over 1000 bytes larger than the old one, and its last line must
    // start more than 200 bytes past the old size, so each cut below falls inside the new file and
    // apart from the others.
    QVERIFY(after > before + 1000);
    // The file ends with a line break at after - 1; searching back from after - 2 finds the break
    // before the last line, and one past it is where that line starts.
    const qint64 lastLine = afterBytes.lastIndexOf('\n', after - 2) + 1;
    QVERIFY(lastLine > before + 200);
    const QString cannotWrite = QStringLiteral("无法写入设置文件: ") + SnapshotStore::fileName();
    const QString cannotRead = QStringLiteral("无法读取设置文件: ") + SnapshotStore::fileName();
    // A plan whose sizeLimit stops writing at the given byte count, like a full disk.
    const auto full = [](qint64 bytes) {
        FileFaults::Plan plan;
        plan.sizeLimit = bytes;
        return plan;
    };
    FileFaults::Plan syncFails;
    syncFails.syncFails = true;
    FileFaults::Plan openFails;
    // One open of the copy fails.
    openFails.copyOpenFailures = 1;
    const auto readFails = [](qint64 at) {
        FileFaults::Plan plan;
        plan.copyReadFailures = 1;
        // One read of the copy fails, at the given offset.
        plan.copyReadErrorAt = at;
        return plan;
    };
    for (const bool clear : {false, true}) {
        const char *change = clear ? "clear" : "save";
        // Half the old file's size, so even the copy cannot be completed.
        QTest::addRow("%s, disk full within the copy", change) << clear << full(before / 2) << cannotWrite;
        QTest::addRow("%s, flush to the disk fails", change) << clear << syncFails << cannotWrite;
        QTest::addRow("%s, copy cannot be opened", change) << clear << openFails << cannotRead;
        QTest::addRow("%s, reading the copy fails at once", change) << clear << readFails(0) << cannotRead;
        QTest::addRow("%s, reading the copy fails midway", change) << clear << readFails(before / 2) << cannotRead;
    }
    // The copy fits, the new file does not: cut in its middle, before its last line, inside
    // it, and before its last line break only.
    QTest::newRow("save, disk full in the new file") << false << full((before + after) / 2 + 100) << cannotWrite;
    QTest::newRow("save, disk full before its last line") << false << full(lastLine) << cannotWrite;
    QTest::newRow("save, disk full in its last line") << false << full(after - 2) << cannotWrite;
    // Only the final line break is left out, so a file short by just its last byte still counts as
    // not written whole.
    QTest::newRow("save, disk full before its last line break") << false << full(after - 1) << cannotWrite;
}

void HoldingsCacheManagerTest::changeNotWrittenWholeIsReportedAndLeavesTheFile()
{
    QFETCH(bool, clear);
    QFETCH(FileFaults::Plan, plan);
    QFETCH(QString, reason);
    QVERIFY(writeStoreFile(validJson(), 0) && appendForeignEntry());
    const QByteArray before = storeFileBytes();
    // Each call gets a fresh capture and manager; the change runs once under the fault and once
    // without it.
    const auto change = [&] {
        ConsoleCapture console;
        const HoldingsCacheManager manager = managerAt(kNow);
        if (clear)
            manager.clearCache();
        else
            manager.saveCache(fortyRows());
        return console.lines();
    };
    QStringList lines;
    int faults = 0;
    {
        const FileFaults failing(plan);
        lines = change();
        // Counted while the faults are still in place; the plan ends with this block.
        faults = failing.faultsMade();
    }
    // A plan that never fired would let the checks below pass without testing anything.
    QVERIFY2(faults > 0, "the fault never happened");
    const QString line = clear ? QStringLiteral("清除大户持仓量缓存数据失败: ") : QStringLiteral("缓存大户持仓量数据失败: ");
    QCOMPARE(lines, QStringList{line + reason});
    QCOMPARE(storeFileBytes(), before);
    // No private copy folder is left behind after the failure.
    QCOMPARE(copyFolders(), QStringList());

    // Without the fault the same change is made, and another program's entry stays.
    lines = change();
    QVERIFY2(reportSuccess(lines, clear), qPrintable(lines.join(QLatin1Char('\n'))));
    // After a clear the entry is gone; after a save it holds the forty rows.
    QCOMPARE(storedValue().isValid(), !clear);
    if (!clear)
        QCOMPARE(managerAt(kNow).loadCache()->filteredSymbols.size(), size_t(40));
    QCOMPARE(foreignValue(SnapshotStore::fileName()).toString(), QStringLiteral("kept"));
}

void HoldingsCacheManagerTest::changeActsOnTheFileFoundOnceTheLockIsTaken_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("oversized"); // the file is past the limit when the change starts
    QTest::addColumn<int>("meanwhile");  // what another writer does while the change waits
    QTest::addColumn<bool>("entryLeft");
    QTest::addColumn<bool>("foreignLeft");
    // A save over the original file keeps no foreign entry because that file never had one; a
    // change over the moved-in file keeps the one it holds.
    QTest::newRow("save") << false << false << int(Meanwhile::nothing) << true << false;
    QTest::newRow("save over a file past the limit, a small one moved in")
        << false << true << int(Meanwhile::smallFileMovedIn) << true << true;
    QTest::newRow("clear of a file past the limit, removed")
        << true << true << int(Meanwhile::removed) << false << false;
    QTest::newRow("clear of a file past the limit, a small one moved in")
        << true << true << int(Meanwhile::smallFileMovedIn) << false << true;
}

void HoldingsCacheManagerTest::changeActsOnTheFileFoundOnceTheLockIsTaken()
{
    QFETCH(bool, clear);
    QFETCH(bool, oversized);
    QFETCH(int, meanwhile);
    QFETCH(bool, entryLeft);
    QFETCH(bool, foreignLeft);
    const QString path = SnapshotStore::fileName();
    // What the other writer moves in: our entry and another program's, well within the limit.
    const QString movedIn = path + QStringLiteral(".other");
    const auto cleanUp = qScopeGuard([&] { QFile::remove(movedIn); });
    // The small file with the other program's entry is built first and moved aside; then the file
    // the change starts from is written without that entry, and past the limit when oversized.
    QVERIFY(writeStoreFile(validJson(), 0) && appendForeignEntry() && QFile::rename(path, movedIn));
    QVERIFY(writeStoreFile(validJson(), oversized ? SnapshotStore::kMaxFileBytes + 1 : 0));
    std::atomic<bool> done{false};
    QStringList lines;
    // The change waits for as long as this test may take to let the lock go.
    SnapshotStore::setLockWait(std::chrono::milliseconds(kStoreTimeoutMs));
    const auto shortWait = qScopeGuard([] { SnapshotStore::setLockWait(SnapshotStore::kLockWait); });
    // Declared before the lock: a failing check lets the lock go before the thread is joined.
    std::jthread worker;
    PreferencesFileFault lockHeld{PreferencesFileFault::heldLock};
    QVERIFY(lockHeld.holds());

    worker = std::jthread([&] {
        lines = changeStore(clear);
        done = true;
    });
    // writerWaits reports whether the change was still waiting while the lock was held.
    const bool waited = lockHeld.writerWaits([&] { return done.load(); }, kStoreTimeoutMs);
    // A program ended now, while the change waits, must leave no copy of the file behind.
    const QStringList copiesWhileWaiting = copyFolders();
    if (Meanwhile(meanwhile) == Meanwhile::removed)
        QFile::remove(path);
    else if (Meanwhile(meanwhile) == Meanwhile::smallFileMovedIn)
        std::rename(QFile::encodeName(movedIn).constData(), QFile::encodeName(path).constData());
    // Only now can the change go on, so it finds the file as the other writer left it.
    lockHeld.releaseLock();
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, kStoreTimeoutMs);
    QVERIFY2(ended, "the change is still waiting");
    QVERIFY2(waited, "the change did not wait for the lock");
    QCOMPARE(copiesWhileWaiting, QStringList());

    QVERIFY2(reportSuccess(lines, clear), qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(storedValue().isValid(), entryLeft);
    QCOMPARE(foreignValue(path).isValid(), foreignLeft);
    // No copy folder is left once the change has ended.
    QCOMPARE(copyFolders(), QStringList());
}

void HoldingsCacheManagerTest::changeThroughALinkKeepsTheLink_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("linkText"); // relative to the link's folder
    QTest::addColumn<qint64>("targetSize"); // -1: no file there yet
    QTest::addColumn<bool>("targetLeft");
    const qint64 pastTheLimit = SnapshotStore::kMaxFileBytes + 1;
    const QString beside = QStringLiteral("Linked.conf");
    const QString elsewhere = QStringLiteral("elsewhere/Linked.conf");
    QTest::newRow("save, a file there") << false << beside << qint64(0) << true;
    QTest::newRow("save, no file there yet") << false << beside << qint64(-1) << true;
    QTest::newRow("save, no file nor folder there yet") << false << elsewhere << qint64(-1) << true;
    QTest::newRow("save, a file past the limit there") << false << beside << pastTheLimit << true;
    QTest::newRow("clear, a file there") << true << beside << qint64(0) << true;
    // Only the clear of a file past the limit removes the target; the link itself stays in every
    // row.
    QTest::newRow("clear, a file past the limit there") << true << elsewhere << pastTheLimit << false;
}

void HoldingsCacheManagerTest::changeThroughALinkKeepsTheLink()
{
    QFETCH(bool, clear);
    QFETCH(QString, linkText);
    QFETCH(qint64, targetSize);
    QFETCH(bool, targetLeft);
    const QString path = SnapshotStore::fileName();
    const QString folder = QFileInfo(path).path();
    const QString target = folder + QLatin1Char('/') + linkText;
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(path);
        QFile::remove(target);
        QDir(folder + QStringLiteral("/elsewhere")).removeRecursively();
    });
    QFile::remove(path);
    // The target is written at the preferences path and then moved behind the link; a targetSize
    // of -1 leaves no file, and with elsewhere no folder either.
    if (targetSize >= 0) {
        QVERIFY(writeStoreFile(validJson(), targetSize) && appendForeignEntry());
        QVERIFY(QDir().mkpath(QFileInfo(target).path()) && QFile::rename(path, target));
    }
    // linkText is relative, so the link resolves from the preferences folder.
    QVERIFY(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(path).constData()) == 0);

    const QStringList lines = changeStore(clear);
    QVERIFY2(reportSuccess(lines, clear), qPrintable(lines.join(QLatin1Char('\n'))));
    // The path is still a link to the same target, so the change wrote through the link instead of
    // replacing it.
    QCOMPARE(QFile::symLinkTarget(path), target);
    QCOMPARE(QFileInfo(target).isFile(), targetLeft);
    if (targetLeft) {
        QCOMPARE(QSettings(target, QSettings::NativeFormat).contains(QStringLiteral("HoldingsCache")), !clear);
        // Another program's entry stays, unless the file was too large to be read.
        QCOMPARE(foreignValue(target).isValid(), targetSize >= 0 && targetSize <= SnapshotStore::kMaxFileBytes);
    }
    QCOMPARE(copyFolders(), QStringList());
}

void HoldingsCacheManagerTest::copiesLeftByAnEndedChangeGoAtTheNextChange_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("oversized");
    QTest::newRow("save") << false << false;
    QTest::newRow("clear") << true << false;
    QTest::newRow("clear of a file past the limit") << true << true;
}

void HoldingsCacheManagerTest::copiesLeftByAnEndedChangeGoAtTheNextChange()
{
    QFETCH(bool, clear);
    QFETCH(bool, oversized);
    const QString folder = QFileInfo(SnapshotStore::fileName()).path();
    QVERIFY(writeStoreFile(validJson(), oversized ? SnapshotStore::kMaxFileBytes + 1 : 0));
    // Folders of changes whose program ended: one at the lock's wait, one with its copy made.
    const QStringList abandoned{QStringLiteral(".Vantorel.conf-aB3dE9"), QStringLiteral(".Vantorel.conf-Zq81xW")};
    for (const QString &name : abandoned)
        QVERIFY(QDir(folder).mkdir(name));
    QFile copy(folder + QLatin1Char('/') + abandoned.at(1) + QStringLiteral("/Vantorel.conf"));
    // The abandoned copy holds the current file's bytes.
    QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(storeFileBytes()) > 0);
    copy.close();
    // Names that are not such a folder stay, and so does what a link of that name leads to.
    const QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QFile outsideFile(outside.filePath(QStringLiteral("Vantorel.conf")));
    QVERIFY(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.close();
    // Names the cleanup must leave alone: five and seven characters after the dash instead of six,
    // and a six-character name that is a link rather than a folder.
    const QStringList kept{QStringLiteral(".Vantorel.conf-aB3dE"), QStringLiteral(".Vantorel.conf-aB3dE9x"),
                           QStringLiteral(".Vantorel.conf-L1nk00")};
    QVERIFY(QDir(folder).mkdir(kept.at(0)) && QDir(folder).mkdir(kept.at(1)));
    // A link to a folder outside; the file in that folder must survive, so the cleanup must not
    // follow links.
    QVERIFY(QFile::link(outside.path(), folder + QLatin1Char('/') + kept.at(2)));
    const auto cleanUp = qScopeGuard([&] {
        for (const QString &name : abandoned + kept) {
            QFile::remove(folder + QLatin1Char('/') + name);
            QDir(folder + QLatin1Char('/') + name).removeRecursively();
        }
    });

    const QStringList lines = changeStore(clear);
    QVERIFY2(reportSuccess(lines, clear), qPrintable(lines.join(QLatin1Char('\n'))));
    // QDir sorts by name ignoring case by default, which lists aB3dE, aB3dE9x and then L1nk00, the
    // order of kept.
    QCOMPARE(copyFolders(), kept);
    QVERIFY(QFileInfo::exists(outsideFile.fileName()));
}

VANTOREL_TEST(HoldingsCacheManagerTest)
