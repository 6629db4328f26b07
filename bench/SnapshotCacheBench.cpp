// Restoring the holdings snapshot from a tampered preferences file of 200,000 rows (about
// 50 MB): the file is refused on its size and deleted, unparsed. Figure: milliseconds per
// refusal (goal: well under a second; parsing such a file takes tens of seconds).
// Saving into a file of another program's that holds nearly 8 MiB, so that every save would
// pass the size limit and is refused. Figures: how much the memory the program holds grew over
// 25 refused saves (goal: flat, as for saves that succeed; each refusal parses the file), and
// how much its resident memory grew, which also counts freed memory the allocator keeps for
// reuse (a one-time rise of tens of megabytes, not one per save).
// Saving a holdings snapshot of 10,000 rows (about 3 MB) into a file that the save brings to
// just under the 8 MiB limit, another program's entry making up the rest. Figure: the time per
// save, the read-back check of what was written and its flush to the disk included.
#include "SilencedStdout.h"
#include "runtime/SnapshotCache.h"
#include "screens/holdings/HoldingsCacheManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kRows = 200'000;

// The preferences file holding `rows` rows under "HoldingsCache", in the settings store's
// own form (quotes and backslashes escaped inside a quoted byte array).
QByteArray tamperedFile(int rows)
{
    const QByteArray row = R"({\"symbol\":\"AUSDT\",\"longShortRatio\":\"0.8\",\"longAccount\":\"0.44\",)"
                           R"(\"shortAccount\":\"0.56\",\"priceChangePercent\":\"1.5\",\"fundingRate\":\"0\",)"
                           R"(\"accountLongShortRatio\":\"N/A\",\"accountLongAccount\":\"N/A\",)"
                           R"(\"accountShortAccount\":\"N/A\"})";
    QByteArray content = R"([General])"
                         "\n"
                         R"(HoldingsCache="@ByteArray({\"filteredSymbols\":[)";
    content.reserve(content.size() + qsizetype(rows) * (row.size() + 1) + 64);
    for (int i = 0; i < rows; ++i) {
        if (i)
            content += ',';
        content += row;
    }
    return content + R"end(],\"lastUpdated\":740000000.25})")end"
                     "\n";
}

void BM_RefuseOversizedSnapshot(benchmark::State &state)
{
    const QByteArray file = tamperedFile(kRows);
    const QString path = vantorel::SnapshotStore::fileName();
    QDir().mkpath(QFileInfo(path).path());
    const HoldingsCacheManager manager;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size()) {
            state.SkipWithError("cannot write the preferences file");
            return;
        }
        out.close();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        {
            const SilencedStdout quiet;
            benchmark::DoNotOptimize(manager.loadCache());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (QFileInfo::exists(path)) {
            state.SkipWithError("the tampered file was kept");
            return;
        }
    }
    state.counters["msPerRefusal"] = seconds / double(state.iterations()) * 1000.0;
    state.counters["fileMB"] = double(file.size()) / 1e6;
}
BENCHMARK(BM_RefuseOversizedSnapshot)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The memory the program holds, allocated and not yet freed, in megabytes.
double heapInUseMB()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

// The program's resident memory in megabytes.
double residentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1e6;
}

void BM_RefusedSaveIntoFullFile(benchmark::State &state)
{
    const QString path = vantorel::SnapshotStore::fileName();
    QDir().mkpath(QFileInfo(path).path());
    // A file just under the limit: it is read, and any snapshot added passes the limit.
    const QByteArray content =
        "[Foreign]\nblob=" + QByteArray(vantorel::SnapshotStore::kMaxFileBytes - 64, 'x') + '\n';
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size()) {
        state.SkipWithError("cannot write the preferences file");
        return;
    }
    out.close();
    const vantorel::SnapshotStore store(vantorel::SnapshotCodec<HoldingsCache>::texts);
    const QByteArray json = R"({"filteredSymbols":[],"lastUpdated":740000000.25})";
    const double before = residentMB();
    const double heldBefore = heapInUseMB();
    for (auto _ : state) {
        const SilencedStdout quiet;
        store.write(json, vantorel::fromReferenceDateSeconds(740'000'000.25));
    }
    state.counters["heapInUseGrowthMB"] = heapInUseMB() - heldBefore;
    state.counters["rssGrowthMB"] = residentMB() - before;
    state.counters["rssMB"] = residentMB();
    if (QFileInfo(path).size() != content.size())
        state.SkipWithError("a save was not refused");
    QFile::remove(path);
}
BENCHMARK(BM_RefusedSaveIntoFullFile)->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SaveIntoLargestFile(benchmark::State &state)
{
    const QString path = vantorel::SnapshotStore::fileName();
    QDir().mkpath(QFileInfo(path).path());
    const HoldingsCacheManager manager;
    HoldingsCache snapshot{{}, vantorel::fromReferenceDateSeconds(740'000'000.25)};
    for (int i = 0; i < 10'000; ++i) {
        const std::string symbol = QStringLiteral("S%1USDT").arg(i).toStdString();
        snapshot.filteredSymbols.push_back(
            {symbol, "0.8123", "0.4481", "0.5519", "-1.250", "-0.00012345", "0.8100", "0.4475", "0.5525"});
    }
    QFile::remove(path);
    {
        const SilencedStdout quiet;
        manager.saveCache(snapshot);
    }
    const qint64 entryBytes = QFileInfo(path).size();
    // Another program's entry, as text that the settings library must escape and unescape,
    // shortened until the file fits.
    const QByteArray piece = R"({"name": "value", "list": [1, 2, 3]} )";
    qint64 foreignBytes = vantorel::SnapshotStore::kMaxFileBytes - entryBytes;
    for (;;) {
        QByteArray foreign = piece.repeated(foreignBytes / piece.size() + 1);
        foreign.truncate(foreignBytes);
        {
            QSettings settings(path, QSettings::NativeFormat);
            settings.setValue(QStringLiteral("Foreign/blob"), foreign);
        }
        const qint64 over = QFileInfo(path).size() - vantorel::SnapshotStore::kMaxFileBytes;
        if (over <= 0)
            break;
        foreignBytes -= over / 2 + 1;
    }
    const qint64 fileBytes = QFileInfo(path).size();
    for (auto _ : state) {
        const SilencedStdout quiet;
        manager.saveCache(snapshot);
    }
    if (QFileInfo(path).size() != fileBytes || fileBytes > vantorel::SnapshotStore::kMaxFileBytes)
        state.SkipWithError("a save did not leave the file as large as it was");
    state.counters["fileMB"] = double(fileBytes) / 1e6;
    QFile::remove(path);
}
BENCHMARK(BM_SaveIntoLargestFile)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QTemporaryDir preferences;
    if (!preferences.isValid())
        return 1;
    vantorel::SnapshotStore::setFolder(preferences.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
