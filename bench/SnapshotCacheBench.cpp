// Restoring the holdings snapshot from a tampered preferences file of 200,000 rows (about
// 50 MB): the file is refused on its size and deleted, unparsed. Figure: milliseconds per
// refusal (goal: well under a second; parsing such a file takes tens of seconds).
// Saving into a file of another program's that holds nearly 8 MiB, so that every save would
// pass the size limit and is refused. Figure: how much the program's resident memory grew
// over 25 refused saves (goal: flat, as for saves that succeed; each refusal parses the file).
#include "SilencedStdout.h"
#include "runtime/SnapshotCache.h"
#include "screens/holdings/HoldingsCacheManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>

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
    for (auto _ : state) {
        const SilencedStdout quiet;
        store.write(json, vantorel::fromReferenceDateSeconds(740'000'000.25));
    }
    state.counters["rssGrowthMB"] = residentMB() - before;
    state.counters["rssMB"] = residentMB();
    if (QFileInfo(path).size() != content.size())
        state.SkipWithError("a save was not refused");
    QFile::remove(path);
}
BENCHMARK(BM_RefusedSaveIntoFullFile)->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);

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
