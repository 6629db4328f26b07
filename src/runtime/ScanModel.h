#pragma once

#include "ContractWalk.h"
#include "ModelBase.h"
#include "ModelOptions.h"
#include "ModelTask.h"
#include "SnapshotTime.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class BinanceAPI;

namespace vantorel {

// What one scan model is told when it is made: its Options and what the model itself decides.
struct ScanModelSettings
{
    ModelOptions options;
    std::chrono::milliseconds refreshInterval; // zero: no timed rescan
    QString failurePrefix;                     // before the error's text in errorMessage
    ModelTask::Ending ending;                  // whether a scan ends when the owner lets go
};

// The state and machinery the sequential contract scans share: the published progress
// fields, one scan at a time, the worker wiring, the program-wide rate-limit pause, the
// timed rescan and release. A subclass keeps its result list, its per-contract step and
// its filter. Lives on the main thread, where all published state is written.
class ScanModel : public ModelBase
{
    Q_OBJECT

public:
    bool isLoading() const { return m_isLoading; }
    const QString &lastUpdate() const { return m_lastUpdate; }
    const QString &errorMessage() const { return m_errorMessage; }
    int scannedCount() const { return m_scannedCount; }
    int totalCount() const { return m_totalCount; }
    const QString &currentScannedSymbol() const { return m_currentScannedSymbol; }
    bool hasInitialData() const { return m_hasInitialData; }

    // From the press of a scan button until the scan's end.
    bool isScanRunning() const { return m_scanRunning; }

    // A welcome view shows the scan animation at once, before the scan's own reset.
    void setIsLoading(bool value);

    // The timed rescan, every refreshInterval from now (nothing when it is zero).
    void startAutoRefresh();
    void stopAutoRefresh();

signals:
    // Every assignment of published state, also of an unchanged value.
    void changed();
    // A scan has ended, finished or failed.
    void scanEnded();

protected:
    ScanModel(ScanModelSettings settings, QObject *parent);

    // The worker's side of one scan: the run and the steps to report through, which carry
    // the progress fields to the main thread and `found` to the subclass's handler.
    template <typename Record>
    struct ScanJob
    {
        // The scan itself, on the worker: walks the contracts, reports through `steps`.
        std::function<ScanOutcome(ScanRun &run, const ScanSteps<Record> &steps)> scan;
        // On the main thread, for each match in the order found.
        std::function<void(const Record &record)> found;
        // On the worker after a finished scan's state is published (a snapshot save).
        std::function<void()> afterFinish;
    };

    // Starts a scan and returns at once: resets the progress and, through `clearResults`, the
    // result list; ignored (false) while one runs or once released. A scan that fails empties
    // the list again as it publishes its error: what it found before is no answer to show.
    template <typename Record>
    bool startScan(ScanJob<Record> job, const std::function<void()> &clearResults);

    // A result list with a new match: `list` with `record` appended, then stably sorted by
    // `less`, so that records with equal keys keep the order they were found in.
    template <typename Record, typename Less>
    static std::vector<Record> withMatch(std::vector<Record> list, const Record &record, Less less)
    {
        list.push_back(record);
        std::stable_sort(list.begin(), list.end(), less);
        return list;
    }

    // What the timer does; by default a scan through scanNow().
    virtual void refreshData() { scanNow(); }
    // The subclass's scan command.
    virtual void scanNow() = 0;

    const std::shared_ptr<BinanceAPI> &client() const { return m_client; }
    const WallClock &clock() const { return m_settings.options.clock; }

    void setLastUpdate(const QString &value);
    void setErrorMessage(const QString &value);
    void setScannedCount(int value);
    void setTotalCount(int value);
    void setCurrentScannedSymbol(const QString &value);
    void setHasInitialData(bool value);

private:
    using Outcome = std::function<ScanOutcome(ScanRun &run, ModelTask &task)>;
    bool startWork(Outcome work, std::function<void()> afterFinish, std::function<void()> clearResults);
    void finish(ModelTask &task, const ScanOutcome &outcome, const std::function<void()> &afterFinish,
                const std::function<void()> &clearResults);

    ScanModelSettings m_settings;
    std::shared_ptr<BinanceAPI> m_client;
    bool m_isLoading = false;
    QString m_lastUpdate;
    QString m_errorMessage;
    int m_scannedCount = 0;
    int m_totalCount = 0;
    QString m_currentScannedSymbol;
    bool m_hasInitialData = false;
    bool m_scanRunning = false;
};

template <typename Record>
bool ScanModel::startScan(ScanJob<Record> job, const std::function<void()> &clearResults)
{
    // Shared, not borrowed: a batch can still run after a stopped worker has returned.
    auto found = std::make_shared<std::function<void(const Record &)>>(std::move(job.found));
    Outcome work = [this, scan = std::move(job.scan), found](ScanRun &run, ModelTask &task) {
        ScanSteps<Record> steps;
        steps.counted = [this, &task](int totalCount) {
            return task.onMain([this, totalCount] { setTotalCount(totalCount); });
        };
        steps.progress = [this, &task](int scannedCount, const std::string &symbol) {
            return task.onMain([this, scannedCount, symbol = QString::fromStdString(symbol)] {
                setScannedCount(scannedCount);
                setCurrentScannedSymbol(symbol);
            });
        };
        steps.found = [&task, found](const Record &record) { return task.onMain([found, record] { (*found)(record); }); };
        return scan(run, steps);
    };
    return startWork(std::move(work), std::move(job.afterFinish), clearResults);
}

} // namespace vantorel
