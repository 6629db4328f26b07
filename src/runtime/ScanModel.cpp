/*
 * Runs one contract scan at a time on a worker through ModelTask and publishes its progress and
 * end on the main thread. startWork resets the published state and launches the worker, which
 * builds a ScanRun and calls the subclass's work. finish then posts the outcome back. Each setter
 * stores its value and emits changed().
 */
#include "ScanModel.h"

#include "ModelOptions.h"
#include "client/BinanceAPI.h"

namespace vantorel {

ScanModel::ScanModel(ScanModelSettings settings, QObject *parent)
    : ModelBase(parent)
    , m_settings(std::move(settings))
    , m_client(requiredClient(m_settings.options.client, "ScanModel"))
{
}

void ScanModel::startAutoRefresh()
{
    // A zero or negative interval starts no timer.
    if (m_settings.refreshInterval.count() > 0)
        startRepeatingTimer(m_settings.refreshInterval, [this] { refreshData(); });
}

void ScanModel::stopAutoRefresh()
{
    stopRepeatingTimer();
}

bool ScanModel::startWork(Outcome work, std::function<void()> afterFinish, std::function<void()> clearResults)
{
    // The flag is set before the worker exists, so a second press during the launch is also
    // refused.
    if (m_scanRunning || isReleased())
        return false;
    m_scanRunning = true;
    setIsLoading(true);
    setErrorMessage(QString());
    setScannedCount(0);
    clearResults();

    // The client pointer and pause are copied into the worker, so the client stays alive for the
    // whole run.
    const bool started = ModelTask::start(
        this,
        [this, work = std::move(work), afterFinish = std::move(afterFinish), clearResults = std::move(clearResults),
         client = m_client, pause = m_settings.options.rateLimitPause](ModelTask &task) {
            ScanRun run(*client, task.stopToken(), pause);
            const ScanOutcome outcome = work(run, task);
            finish(task, outcome, afterFinish, clearResults);
        },
        m_settings.ending);
    // Clearing the flag lets a later scan start when ModelTask refused this one.
    if (!started)
        m_scanRunning = false;
    return started;
}

void ScanModel::finish(ModelTask &task, const ScanOutcome &outcome, const std::function<void()> &afterFinish,
                       const std::function<void()> &clearResults)
{
    // A stopped scan publishes nothing: its model is released or the program is ending.
    if (outcome.kind == ScanOutcome::Kind::stopped)
        return;
    // A failure empties the result list and ends the scan in one main-thread step, with the prefix
    // before the error text.
    if (outcome.kind == ScanOutcome::Kind::failed) {
        task.onMain([this, clearResults, error = QString::fromStdString(outcome.error)] {
            clearResults();
            setErrorMessage(m_settings.failurePrefix + error);
            setIsLoading(false);
            setCurrentScannedSymbol(QString());
            m_scanRunning = false;
            emit scanEnded();
        });
        return;
    }
    // The finish time is read on the worker, before the posts to the main thread.
    const SnapshotTime finishedAt = m_settings.options.clock();
    if (!task.onMain([this, finishedAt] {
            setLastUpdate(localTimeOfDay(finishedAt));
            setIsLoading(false);
            setHasInitialData(true);
            setCurrentScannedSymbol(QString());
        }))
        return;
    // afterFinish runs on the worker only once the finished state has been posted. When that post
    // fails, it does not run.
    if (afterFinish)
        afterFinish();
    // The running flag is cleared only after afterFinish returns, so no new scan starts while a
    // save is still running.
    task.onMain([this] {
        m_scanRunning = false;
        emit scanEnded();
    });
}

void ScanModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void ScanModel::setLastUpdate(const QString &value)
{
    m_lastUpdate = value;
    emit changed();
}

void ScanModel::setErrorMessage(const QString &value)
{
    m_errorMessage = value;
    emit changed();
}

void ScanModel::setScannedCount(int value)
{
    m_scannedCount = value;
    emit changed();
}

void ScanModel::setTotalCount(int value)
{
    m_totalCount = value;
    emit changed();
}

void ScanModel::setCurrentScannedSymbol(const QString &value)
{
    m_currentScannedSymbol = value;
    emit changed();
}

void ScanModel::setHasInitialData(bool value)
{
    m_hasInitialData = value;
    emit changed();
}

} // namespace vantorel
