// The holdings result list as a long scan fills it: 1,000 matches published one at a time
// into a shown list, then the full list re-sorted back and forth. Each step ends with the
// event loop run, so layout and painting of the visible rows are counted as the window would
// pay them. Figures: milliseconds per appended row (goal: under 0.5) and per re-sort of 1,000
// rows (goal: under 50), and the heap the shown list holds per row and in all.
#include "client/BinanceAPI.h"
#include "screens/holdings/FuturesDataModel.h"
#include "screens/holdings/HoldingsResultList.h"

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMatches = 1000;

// Distinct contracts with ratios below 1 in a scrambled order, as a scan finds them.
std::vector<SymbolData> matches()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> ratio(0.3, 0.999);
    std::vector<SymbolData> rows;
    rows.reserve(kMatches);
    for (int i = 0; i < kMatches; ++i) {
        std::string symbol = "C";
        symbol += std::to_string(i);
        symbol += "USDT";
        const std::string r = std::to_string(ratio(random)).substr(0, 6);
        rows.push_back({symbol, r, "0.4512", "0.5488", "1.2345", "0.0001", "1.2500", "0.55", "0.45"});
    }
    return rows;
}

std::vector<SymbolData> sortedByRatio(std::vector<SymbolData> rows, bool ascending)
{
    std::stable_sort(rows.begin(), rows.end(), [ascending](const SymbolData &a, const SymbolData &b) {
        return ascending ? std::stod(a.longShortRatio) < std::stod(b.longShortRatio)
                         : std::stod(a.longShortRatio) > std::stod(b.longShortRatio);
    });
    return rows;
}

std::shared_ptr<FuturesDataModel> headerModel()
{
    FuturesDataModel::Options options;
    // The header only reads the model, which asks nothing: a closed loopback port will do.
    options.client = std::make_shared<BinanceAPI>("http://127.0.0.1:9");
    options.refreshInterval = std::chrono::hours(1);
    return vantorel::makeModel<FuturesDataModel>(options);
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

double secondsOf(const std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Appends the matches one at a time; `sortedPlace` puts each into its place by ratio (the
// order a user selected) instead of at the end.
void appendOneAtATime(benchmark::State &state, bool sortedPlace)
{
    const std::vector<SymbolData> all = matches();
    auto model = headerModel();
    double seconds = 0;
    double bytes = 0;
    for (auto _ : state) {
        const size_t heapBefore = heapInUse();
        auto list = std::make_unique<HoldingsResultList>(model.get());
        list->resize(1000, 700);
        list->show();
        QCoreApplication::processEvents();
        std::vector<SymbolData> shown;
        std::vector<double> keys;
        shown.reserve(all.size());
        const auto begin = std::chrono::steady_clock::now();
        for (const SymbolData &row : all) {
            // After the rows of equal ratio, as a stable sort would place it.
            const double key = std::stod(row.longShortRatio);
            const auto place = sortedPlace ? std::upper_bound(keys.begin(), keys.end(), key) : keys.end();
            shown.insert(shown.begin() + (place - keys.begin()), row);
            keys.insert(place, key);
            list->setSymbols(shown);
            QCoreApplication::processEvents();
        }
        seconds += secondsOf(begin);
        bytes += double(heapInUse() - heapBefore);
    }
    const double iterations = double(state.iterations());
    state.counters["msPerRow"] = seconds / iterations / kMatches * 1000.0;
    state.counters["listKB"] = bytes / iterations / 1024.0;
    state.counters["bytesPerRow"] = bytes / iterations / kMatches;
}

void BM_AppendRowsAtTheEnd(benchmark::State &state)
{
    appendOneAtATime(state, false);
}
BENCHMARK(BM_AppendRowsAtTheEnd)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AppendRowsInSortedPlace(benchmark::State &state)
{
    appendOneAtATime(state, true);
}
BENCHMARK(BM_AppendRowsInSortedPlace)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ResortThousandRows(benchmark::State &state)
{
    const std::vector<SymbolData> all = matches();
    const std::vector<SymbolData> orders[] = {sortedByRatio(all, true), sortedByRatio(all, false), all};
    auto model = headerModel();
    HoldingsResultList list(model.get());
    list.resize(1000, 700);
    list.show();
    list.setSymbols(all);
    QCoreApplication::processEvents();
    int turn = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        list.setSymbols(orders[turn++ % 3]);
        QCoreApplication::processEvents();
        seconds += secondsOf(begin);
    }
    state.counters["msPerResort"] = seconds / double(state.iterations()) * 1000.0;
}
BENCHMARK(BM_ResortThousandRows)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
