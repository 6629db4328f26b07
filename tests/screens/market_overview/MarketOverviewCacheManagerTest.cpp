/*
 * Tests how the market overview cache manager keeps its snapshot in the preferences store. It
 * covers round trips, the stored JSON shape, which damaged or out-of-range entries are rejected
 * and deleted, which variations still load, the exact console messages, and the 600-second
 * lifetime. Each test builds a manager whose clock always returns kNow. Raw entries are planted or
 * inspected through QSettings under the MarketOverviewCache key. init clears preferences so no
 * entry carries over between tests.
 */
#include "MarketOverviewCacheManagerTest.h"

#include "support/QtTestRun.h"
#include "support/TestExchange.h"
#include "screens/market_overview/MarketOverviewCacheManager.h"
#include "support/ConsoleCapture.h"
#include "support/PreferencesFileFault.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>

#include <limits>

using namespace std::chrono_literals;
using vantorel::SnapshotTime;

namespace {

// A constant instant with a half second, so the stored lastUpdated must keep its fraction as
// 740000000.5.
const SnapshotTime kNow = vantorel::fromReferenceDateSeconds(740'000'000.5);

MarketOverviewCacheManager managerAt(SnapshotTime now)
{
    // The injected clock always returns now, which makes the expiry and future-date checks
    // deterministic.
    return MarketOverviewCacheManager([now] { return now; });
}

MarketOverviewCache sampleSnapshot(SnapshotTime taken)
{
    MarketOverviewCache snapshot;
    snapshot.topDailyGainers.emplace_back("GAINUSDT", 12.5, 1.125, 1.0, 2.5e7, 0.0001);
    snapshot.topDailyGainers.emplace_back("NEXTUSDT", 0.1, 70123.4, 70053.3, 9.87654321e8, -0.00002);
    snapshot.highVolumeContracts.push_back({"BTCUSDT", 1.2e10, -0.35, 0.25, 0.0001});
    snapshot.risingContractsCount = 120;
    snapshot.fallingContractsCount = 80;
    snapshot.totalContractsCount = 999; // stored as given, not recomputed
    snapshot.lastUpdated = taken;
    return snapshot;
}

QVariant storedValue()
{
    // Reads the raw entry under the organisation, application and key the tests expect the manager
    // to use, without going through its decoding.
    return QSettings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel"))
        .value(QStringLiteral("MarketOverviewCache"));
}

void store(const QVariant &value)
{
    QSettings settings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel"));
    settings.setValue(QStringLiteral("MarketOverviewCache"), value);
    // sync() writes the value to storage at once, so the manager's own QSettings sees it.
    settings.sync();
}

QByteArray validJson()
{
    // A valid entry written out by hand. Unlike sampleSnapshot, its total count is 200. The edited
    // rows below replace fragments of this exact text, so its spelling matters.
    return R"({"topDailyGainers":[{"symbol":"GAINUSDT","dailyChangePercent":12.5,"price":1.125,"openPrice":1,)"
           R"("volume":25000000,"fundingRate":0.0001}],"highVolumeContracts":[{"symbol":"BTCUSDT",)"
           R"("volume":12000000000,"priceChangePercent":-0.35,"dailyChangePercent":0.25,"fundingRate":0.0001}],)"
           R"("risingContractsCount":120,"fallingContractsCount":80,"totalContractsCount":200,)"
           R"("lastUpdated":740000000.5})";
}

QByteArray edited(const char *from, const char *to)
{
    QByteArray json = validJson();
    // QByteArray::replace changes every occurrence of from, so each caller picks a fragment that
    // appears only once.
    json.replace(from, to);
    return json;
}

// The valid entry with `rows` high-volume rows.
QByteArray withHighVolumeRows(int rows)
{
    const QByteArray row = R"({"symbol":"BTCUSDT","volume":12000000000,"priceChangePercent":-0.35,)"
                           R"("dailyChangePercent":0.25,"fundingRate":0.0001})";
    QByteArray list;
    for (int i = 0; i < rows; ++i)
        list += (i ? "," : "") + row;
    QByteArray json = validJson();
    // The valid entry holds exactly one such row, which is swapped for rows comma-joined copies.
    // Zero rows leaves an empty array.
    json.replace(row, list);
    return json;
}

} // namespace

void MarketOverviewCacheManagerTest::init()
{
    vantorel::test::clearPreferences();
}

void MarketOverviewCacheManagerTest::savedSnapshotLoadsBackWithNewIdentities()
{
    const MarketOverviewCacheManager manager = managerAt(kNow);
    const MarketOverviewCache saved = sampleSnapshot(kNow - 10s);
    ConsoleCapture console;
    // Saving logs one line and the first load logs another; only these first two lines are
    // checked.
    manager.saveCache(saved);
    const std::optional<MarketOverviewCache> first = manager.loadCache();
    const std::optional<MarketOverviewCache> second = manager.loadCache();
    QCOMPARE(console.lines().value(0), QStringLiteral("市场概览数据已缓存，时间: 2024-06-13 19:33:10 +0000"));
    QCOMPARE(console.lines().value(1), QStringLiteral("加载市场概览缓存数据成功，更新时间: 2024-06-13 19:33:10 +0000"));
    QVERIFY(first && second);
    // These vectors compare equal although every id differs, so element equality ignores id.
    QVERIFY(first->topDailyGainers == saved.topDailyGainers);
    QVERIFY(first->highVolumeContracts == saved.highVolumeContracts);
    QCOMPARE(first->risingContractsCount, 120);
    QCOMPARE(first->fallingContractsCount, 80);
    QCOMPARE(first->totalContractsCount, 999);
    QVERIFY(first->lastUpdated == saved.lastUpdated);
    for (size_t i = 0; i < saved.topDailyGainers.size(); ++i) {
        // Identities are not stored. Each load assigns fresh ones, different from the saved
        // snapshot's and from the previous load's.
        QVERIFY(first->topDailyGainers[i].id != saved.topDailyGainers[i].id);
        QVERIFY(first->topDailyGainers[i].id != second->topDailyGainers[i].id);
    }

    // Empty lists and zero counts are a snapshot like any other.
    manager.saveCache(MarketOverviewCache{{}, {}, 0, 0, 0, kNow});
    const std::optional<MarketOverviewCache> empty = manager.loadCache();
    QVERIFY(empty);
    QVERIFY(empty->topDailyGainers.empty() && empty->highVolumeContracts.empty());
}

void MarketOverviewCacheManagerTest::storedFormatHasNoIdentityAndAReferenceDate()
{
    managerAt(kNow).saveCache(sampleSnapshot(kNow));
    const QVariant value = storedValue();
    // The entry is stored as bytes rather than text, as compact JSON on a single line.
    QCOMPARE(value.typeId(), QMetaType::QByteArray);
    QVERIFY(!value.toByteArray().contains('\n'));
    const QJsonObject object = QJsonDocument::fromJson(value.toByteArray()).object();
    // QJsonObject lists its keys in sorted order, so these expected lists are sorted too. No
    // object, gainer or contract key holds an identity.
    QCOMPARE(object.keys(), (QStringList{"fallingContractsCount", "highVolumeContracts", "lastUpdated",
                                         "risingContractsCount", "topDailyGainers", "totalContractsCount"}));
    QCOMPARE(object.value(QStringLiteral("lastUpdated")).toDouble(), 740'000'000.5);
    const QJsonObject gainer = object.value(QStringLiteral("topDailyGainers")).toArray().first().toObject();
    QCOMPARE(gainer.keys(),
             (QStringList{"dailyChangePercent", "fundingRate", "openPrice", "price", "symbol", "volume"}));
    const QJsonObject contract = object.value(QStringLiteral("highVolumeContracts")).toArray().first().toObject();
    QCOMPARE(contract.keys(),
             (QStringList{"dailyChangePercent", "fundingRate", "priceChangePercent", "symbol", "volume"}));
}

void MarketOverviewCacheManagerTest::unreadableEntryIsDeleted_data()
{
    QTest::addColumn<QByteArray>("stored");
    // Each row plants one flaw in otherwise valid text.
    QTest::newRow("not JSON") << QByteArray("{\"topDailyGainers\":");
    QTest::newRow("no lastUpdated") << edited(R"(,"lastUpdated":740000000.5)", "");
    // Counts must be whole, non-negative and fit in 64 bits; 1e19 exceeds the signed 64-bit range.
    QTest::newRow("fractional count") << edited(R"("risingContractsCount":120)", R"("risingContractsCount":1.5)");
    QTest::newRow("count beyond 64 bits") << edited(R"("risingContractsCount":120)", R"("risingContractsCount":1e19)");
    // The match includes the end of the gainer list, so only the gainer's funding rate is removed,
    // not the contract's.
    QTest::newRow("gainer without funding rate") << edited(R"(,"fundingRate":0.0001}],"high)", R"(}],"high)");
    QTest::newRow("text for a number") << edited(R"("price":1.125)", R"("price":"1.125")");
    QTest::newRow("number for a symbol") << edited(R"("symbol":"BTCUSDT")", R"("symbol":7)");
    // The array's text moves under key x, which keeps the document valid JSON while
    // highVolumeContracts itself becomes null.
    QTest::newRow("null list") << edited(R"("highVolumeContracts":[)", R"("highVolumeContracts":null,"x":[)");
    QTest::newRow("negative count") << edited(R"("fallingContractsCount":80)", R"("fallingContractsCount":-1)");
    // The total count is bounded: 10,000 loads in the tolerated cases, while 1e15 does not.
    QTest::newRow("count beyond any list") << edited(R"("totalContractsCount":200)", R"("totalContractsCount":1e15)");
    // Values that overflow a double are rejected, negative ones included.
    QTest::newRow("price beyond a double") << edited(R"("price":1.125)", R"("price":1e400)");
    QTest::newRow("rate beyond a double") << edited(R"("fundingRate":0.0001}],)", R"("fundingRate":-1e999}],)");
    // 10,001 high-volume rows are rejected, while 10,000 rows load in the tolerated cases.
    QTest::newRow("more rows than a scan can produce") << withHighVolumeRows(10'001);
    // 60.01 s past kNow is rejected, while exactly 60 s ahead loads.
    QTest::newRow("dated over a minute ahead") << edited(R"("lastUpdated":740000000.5)", R"("lastUpdated":740000060.51)");
}

void MarketOverviewCacheManagerTest::unreadableEntryIsDeleted()
{
    QFETCH(QByteArray, stored);
    store(stored);
    ConsoleCapture console;
    QVERIFY(!managerAt(kNow).loadCache());
    const QStringList lines = console.lines();
    // Exactly two lines are logged: the parse failure with its reason, then the clearing notice.
    // The key is then gone from storage.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("解析市场概览缓存数据失败: ")));
    QCOMPARE(lines.at(1), QStringLiteral("市场概览缓存数据已清除"));
    QVERIFY(!storedValue().isValid());
}

void MarketOverviewCacheManagerTest::toleratedVariationsLoad_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("highVolumeRows");
    QTest::addColumn<int64_t>("total");
    QTest::newRow("as written") << validJson() << 1 << int64_t{200};
    // Unknown keys, a stored identity and a whole number where a double is expected are all
    // accepted.
    QTest::newRow("extra keys") << edited(R"("lastUpdated")", R"("schema":2,"lastUpdated")") << 1 << int64_t{200};
    QTest::newRow("identity inside a gainer")
        << edited(R"({"symbol":"GAINUSDT")", R"({"id":"0F6C1D2E-1111-2222-3333-444455556666","symbol":"GAINUSDT")")
        << 1 << int64_t{200};
    QTest::newRow("whole numbers for doubles") << edited(R"("price":1.125)", R"("price":2)") << 1 << int64_t{200};
    QTest::newRow("no high-volume rows") << withHighVolumeRows(0) << 0 << int64_t{200};
    QTest::newRow("as many rows as allowed") << withHighVolumeRows(10'000) << 10'000 << int64_t{200};
    QTest::newRow("zero count") << edited(R"("totalContractsCount":200)", R"("totalContractsCount":0)") << 1
                                << int64_t{0};
    QTest::newRow("largest count") << edited(R"("totalContractsCount":200)", R"("totalContractsCount":10000)") << 1
                                   << int64_t{10'000};
    QTest::newRow("dated a minute ahead")
        << edited(R"("lastUpdated":740000000.5)", R"("lastUpdated":740000060.5)") << 1 << int64_t{200};
}

void MarketOverviewCacheManagerTest::toleratedVariationsLoad()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, highVolumeRows);
    QFETCH(int64_t, total);
    store(stored);
    const std::optional<MarketOverviewCache> snapshot = managerAt(kNow).loadCache();
    QVERIFY(snapshot);
    QCOMPARE(snapshot->topDailyGainers.size(), size_t{1});
    QCOMPARE(snapshot->topDailyGainers.front().symbol, std::string("GAINUSDT"));
    QCOMPARE(snapshot->highVolumeContracts.size(), size_t(highVolumeRows));
    QCOMPARE(snapshot->totalContractsCount, total);
    // Reading leaves a good entry's bytes as they were.
    QCOMPARE(storedValue().toByteArray(), stored);
}

void MarketOverviewCacheManagerTest::textValueCountsAsNoEntryAndStays()
{
    // Stores the valid JSON as a QString rather than as bytes.
    store(QString::fromUtf8(validJson()));
    ConsoleCapture console;
    QVERIFY(!managerAt(kNow).loadCache());
    // Text counts as no entry at all. Only the not-found line is logged and, unlike unreadable
    // bytes, the value is left in place.
    QCOMPARE(console.lines(), QStringList{QStringLiteral("没有找到市场概览缓存数据")});
    QCOMPARE(storedValue().typeId(), QMetaType::QString);
}

void MarketOverviewCacheManagerTest::unencodableSnapshotIsNotStored()
{
    const MarketOverviewCacheManager manager = managerAt(kNow);
    manager.saveCache(sampleSnapshot(kNow));
    const QVariant before = storedValue();

    MarketOverviewCache broken = sampleSnapshot(kNow);
    // Infinity has no JSON form, so encoding this snapshot fails.
    broken.topDailyGainers.emplace_back("INFUSDT", std::numeric_limits<double>::infinity(), 1.0, 0.0, 1e7, 0.0001);
    ConsoleCapture console;
    manager.saveCache(broken);
    const QStringList lines = console.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("缓存市场概览数据失败: ")));
    // The failure line must carry a reason after its prefix.
    QVERIFY(lines.at(0).size() > QStringLiteral("缓存市场概览数据失败: ").size());
    // The earlier entry survives the failed save unchanged.
    QCOMPARE(storedValue(), before);
}

void MarketOverviewCacheManagerTest::failedSaveIsReportedAsFailed()
{
    // A regular file where the preferences folder belongs stops every user's save, root's too.
    const PreferencesFileFault fault(PreferencesFileFault::folderIsAFile);
    // Confirms the fault is in place, so the test cannot pass against a normal folder.
    QVERIFY(fault.holds());
    ConsoleCapture console;
    managerAt(kNow).saveCache(sampleSnapshot(kNow));
    const QStringList lines = console.lines();
    console.restore();
    // The message names the path where the write was refused, and the save leaves no file behind
    // at that path.
    QCOMPARE(lines, QStringList{QStringLiteral("缓存市场概览数据失败: 无法写入设置文件: ") + fault.path()});
    QVERIFY(!QFileInfo::exists(fault.path()));
}

void MarketOverviewCacheManagerTest::lifetimeIsSixHundredSecondsInclusive_data()
{
    // Age is kNow minus the snapshot time; a negative age means the snapshot is dated in the
    // future.
    QTest::addColumn<int64_t>("ageMicroseconds");
    QTest::addColumn<bool>("loads");
    // Exactly 600 s still loads and 600.001 s does not, so a snapshot expires only once it is more
    // than 600 s old. A snapshot 60 s in the future also loads.
    QTest::newRow("exactly 600 s") << int64_t{600'000'000} << true;
    QTest::newRow("600.001 s") << int64_t{600'001'000} << false;
    QTest::newRow("601 s") << int64_t{601'000'000} << false;
    QTest::newRow("a minute in the future") << int64_t{-60'000'000} << true;
}

void MarketOverviewCacheManagerTest::lifetimeIsSixHundredSecondsInclusive()
{
    QFETCH(int64_t, ageMicroseconds);
    QFETCH(bool, loads);
    const SnapshotTime taken = kNow - std::chrono::microseconds(ageMicroseconds);
    managerAt(kNow).saveCache(sampleSnapshot(taken));
    // isExpired on the snapshot agrees with whether loadCache returns it.
    QCOMPARE(sampleSnapshot(taken).isExpired(kNow), !loads);
    ConsoleCapture console;
    QCOMPARE(managerAt(kNow).loadCache().has_value(), loads);
    if (!loads) {
        // An expired entry logs the expiry and the clearing, and is then deleted.
        QCOMPARE(console.lines(),
                 (QStringList{QStringLiteral("市场概览缓存数据已过期"), QStringLiteral("市场概览缓存数据已清除")}));
        QVERIFY(!storedValue().isValid());
    }
}

void MarketOverviewCacheManagerTest::symbolPriceCodesWithItsTwoKeys()
{
    const SymbolPrice value{"BTCUSDT", "70123.40"};
    // The price stays text, so 70123.40 keeps its trailing zero.
    const QJsonObject object = value.encoded();
    QCOMPARE(object.keys(), (QStringList{QStringLiteral("price"), QStringLiteral("symbol")}));
    QCOMPARE(object.value(QStringLiteral("price")).toString(), QStringLiteral("70123.40"));
    QCOMPARE(SymbolPrice::decoded(object), std::optional<SymbolPrice>(value));

    QJsonObject extra = object;
    extra.insert(QStringLiteral("time"), 5);
    // Decoding ignores extra keys but rejects a numeric price or a missing symbol.
    QCOMPARE(SymbolPrice::decoded(extra), std::optional<SymbolPrice>(value));
    QJsonObject numberPrice = object;
    numberPrice.insert(QStringLiteral("price"), 70123.4);
    QVERIFY(!SymbolPrice::decoded(numberPrice));
    QJsonObject noSymbol = object;
    noSymbol.remove(QStringLiteral("symbol"));
    QVERIFY(!SymbolPrice::decoded(noSymbol));
}

VANTOREL_TEST(MarketOverviewCacheManagerTest)
