#include "HoldingsStoreSizeTest.h"
#include "HoldingsStoreFiles.h"

#include "support/ConsoleCapture.h"
#include "support/QtTestRun.h"

#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace HoldingsStoreFiles;

void HoldingsStoreSizeTest::init()
{
    vantorel::test::clearPreferences();
}

void HoldingsStoreSizeTest::saveThatWouldPassTheSizeLimitIsRefused_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the file at the limit") << SnapshotStore::kMaxFileBytes << true;
    QTest::newRow("a byte past it") << SnapshotStore::kMaxFileBytes + 1 << false;
}


void HoldingsStoreSizeTest::saveThatWouldPassTheSizeLimitIsRefused()
{
    QFETCH(qint64, fileSize);
    QFETCH(bool, saved);
    const HoldingsCacheManager manager = managerAt(kNow);
    const HoldingsCache snapshot{{row("AUSDT", "0.8"), row("BUSDT", "0.95")}, kNow};
    // The file also holds an entry this program did not write; what the save adds to it is
    // measured first.
    const qint64 probeBlob = 1000;
    QVERIFY(writeForeignStoreFile(probeBlob));
    ConsoleCapture probe;
    manager.saveCache(snapshot);
    probe.restore();
    const qint64 added = QFileInfo(SnapshotStore::fileName()).size() - probeBlob;
    QVERIFY(writeForeignStoreFile(fileSize - added));
    const QByteArray before = storeFileBytes();

    ConsoleCapture console;
    manager.saveCache(snapshot);
    const QStringList lines = console.lines();
    console.restore();
    QCOMPARE(lines.size(), 1);
    if (saved) {
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("大户持仓量数据已缓存")), qPrintable(lines.at(0)));
        // A file of this size is read (oversizedStoreIsRefusedUnparsed).
        QCOMPARE(QFileInfo(SnapshotStore::fileName()).size(), fileSize);
        return;
    }
    // The file this program would refuse to read is never written: the one there stays.
    QCOMPARE(lines.at(0), QStringLiteral("缓存大户持仓量数据失败: 设置文件将超过 8388608 字节，未写入"));
    QCOMPARE(storeFileBytes(), before);
}


void HoldingsStoreSizeTest::oversizedStoreIsRefusedUnparsed_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<bool>("loads");
    // A tampered entry of 200,000 rows: about 50 MB, seconds of parsing.
    QTest::newRow("200,000 rows") << jsonWith(200'000) << qint64(0) << false;
    QTest::newRow("a snapshot in a file at the bound") << validJson() << SnapshotStore::kMaxFileBytes << true;
    QTest::newRow("a snapshot in a file a byte past it") << validJson() << SnapshotStore::kMaxFileBytes + 1 << false;
}


void HoldingsStoreSizeTest::oversizedStoreIsRefusedUnparsed()
{
    QFETCH(QByteArray, stored);
    QFETCH(qint64, fileSize);
    QFETCH(bool, loads);
    QVERIFY(writeStoreFile(stored, fileSize));
    ConsoleCapture console;
    const std::optional<HoldingsCache> snapshot = managerAt(kNow).loadCache();
    const QStringList lines = console.lines();
    console.restore();
    QCOMPARE(snapshot.has_value(), loads);
    if (loads) {
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("加载大户持仓量缓存数据成功")));
        return;
    }
    // Refused on its size alone, before anything reads it, and deleted like any unreadable entry.
    QCOMPARE(lines, (QStringList{QStringLiteral("解析大户持仓量缓存数据失败: 设置文件超过 8388608 字节，未读取"),
                                 QStringLiteral("大户持仓量缓存数据已清除")}));
    QVERIFY(!QFileInfo::exists(SnapshotStore::fileName()));
    QVERIFY(!storedValue().isValid());
}

VANTOREL_TEST(HoldingsStoreSizeTest)
