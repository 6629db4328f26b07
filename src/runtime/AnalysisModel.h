#pragma once

#include "ModelBase.h"
#include "ModelOptions.h"
#include "ModelTask.h"
#include "ScanRun.h"
#include "SnapshotTime.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BinanceAPI;

namespace vantorel {

// The state and machinery the two analyses of one contract share: the user's symbol and
// period, one run at a time with the inputs it started with, the format check, loading,
// failure text and time of the last result. A subclass keeps its own selection, results
// and pipeline. Lives on the main thread, where all published state is written; a run's
// worker keeps the model alive until it has ended.
class AnalysisModel : public ModelBase
{
    Q_OBJECT

public:
    const QString &selectedSymbol() const { return m_selectedSymbol; }
    const QString &selectedTimeFrame() const { return m_selectedTimeFrame; }
    bool isLoading() const { return m_isLoading; }
    const QString &errorMessage() const { return m_errorMessage; }
    const QString &lastUpdate() const { return m_lastUpdate; }

    void updateSelectedSymbol(const QString &symbol);
    void updateTimeFrame(const QString &timeFrame);

    static bool isValidSymbolFormat(const QString &symbol);

    static const QString kFormatMessage;

signals:
    // Every assignment of published state, also of an unchanged value.
    void changed();
    // A started run has published its result or its failure.
    void analysisEnded();

protected:
    // `failurePrefix` stands before a failed run's error text in errorMessage.
    AnalysisModel(ModelOptions options, QString failurePrefix, QObject *parent);

    // The selected names as plain strings, for the pipeline to put in its order.
    static std::vector<std::string> selectionNames(const QSet<QString> &selection);

    // Starts one run and returns at once; ignored while one runs. A symbol that fails the
    // format check only sets the format message. `work` runs on a worker with the run's
    // requests; `publish` gets its result on the main thread, before the time of the update.
    template <typename Result>
    void startAnalysis(std::function<Result(ScanRun &run)> work, std::function<void(Result &&result)> publish);

private:
    // Whether a run may start now; sets what a start shows (loading, no failure text).
    bool beginRun();
    void endRun(bool succeeded, const std::string &failure, SnapshotTime finishedAt);

    void setSelectedSymbol(const QString &value);
    void setSelectedTimeFrame(const QString &value);
    void setIsLoading(bool value);
    void setErrorMessage(const QString &value);
    void setLastUpdate(const QString &value);

    ModelOptions m_options;
    QString m_failurePrefix;
    std::shared_ptr<BinanceAPI> m_client;
    QString m_selectedSymbol = QStringLiteral("BTCUSDT");
    QString m_selectedTimeFrame = QStringLiteral("15m");
    bool m_isLoading = false;
    QString m_errorMessage;
    QString m_lastUpdate;
};

template <typename Result>
void AnalysisModel::startAnalysis(std::function<Result(ScanRun &run)> work, std::function<void(Result &&result)> publish)
{
    if (!beginRun())
        return;
    ModelTask::start(this, [this, work = std::move(work), publish = std::move(publish), client = m_client,
                            pause = m_options.rateLimitPause, clock = m_options.clock](ModelTask &task) {
        ScanRun run(*client, task.stopToken(), pause);
        std::optional<Result> result;
        std::string failure;
        try {
            result = work(run);
        } catch (const std::exception &error) {
            failure = error.what();
        }
        const SnapshotTime finishedAt = clock();
        task.onMain([this, result = std::move(result), failure, finishedAt, publish]() mutable {
            if (result)
                publish(std::move(*result));
            endRun(result.has_value(), failure, finishedAt);
        });
    });
}

} // namespace vantorel
