/*
 * Keeps one contract analysis's user inputs and run status: symbol, time frame, loading flag,
 * failure text and time of the last result. Each setter assigns and emits changed. beginRun and
 * endRun bracket each run that the header's startAnalysis launches: beginRun gates and marks the
 * start, and endRun publishes the outcome on the main thread.
 */
#include "AnalysisModel.h"

#include "ModelOptions.h"
#include "analysis/SymbolFormat.h"
#include "client/BinanceAPI.h"

namespace vantorel {

const QString AnalysisModel::kFormatMessage = QStringLiteral("请输入正确的合约格式，例如: BTCUSDT");

// m_options is declared before m_client, so it is already moved in when requiredClient reads its
// client.
AnalysisModel::AnalysisModel(ModelOptions options, QString failurePrefix, QObject *parent)
    : ModelBase(parent)
    , m_options(std::move(options))
    , m_failurePrefix(std::move(failurePrefix))
    , m_client(requiredClient(m_options.client, "AnalysisModel"))
{
}

std::vector<std::string> AnalysisModel::selectionNames(const QSet<QString> &selection)
{
    // Names come out in the set's iteration order, not sorted.
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(selection.size()));
    for (const QString &name : selection)
        names.push_back(name.toStdString());
    return names;
}

void AnalysisModel::updateSelectedSymbol(const QString &symbol)
{
    setSelectedSymbol(symbol);
}

void AnalysisModel::updateTimeFrame(const QString &timeFrame)
{
    setSelectedTimeFrame(timeFrame);
}

bool AnalysisModel::isValidSymbolFormat(const QString &symbol)
{
    return vantorel::isValidSymbolFormat(symbol.toStdString());
}

// The running check comes first, so a start during a run leaves the error text alone; a bad format
// then sets the message even for a released model.
bool AnalysisModel::beginRun()
{
    if (m_isLoading)
        return false;
    if (!isValidSymbolFormat(m_selectedSymbol)) {
        setErrorMessage(kFormatMessage);
        return false;
    }
    if (isReleased())
        return false;
    setIsLoading(true);
    setErrorMessage(QString());
    return true;
}

// Loading is cleared and analysisEnded emitted on success and failure alike; only success moves
// the last-update time.
void AnalysisModel::endRun(bool succeeded, const std::string &failure, SnapshotTime finishedAt)
{
    if (succeeded)
        setLastUpdate(localTimeOfDay(finishedAt));
    else
        setErrorMessage(m_failurePrefix + QString::fromStdString(failure));
    setIsLoading(false);
    emit analysisEnded();
}

void AnalysisModel::setSelectedSymbol(const QString &value)
{
    m_selectedSymbol = value;
    emit changed();
}

void AnalysisModel::setSelectedTimeFrame(const QString &value)
{
    m_selectedTimeFrame = value;
    emit changed();
}

void AnalysisModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void AnalysisModel::setErrorMessage(const QString &value)
{
    m_errorMessage = value;
    emit changed();
}

void AnalysisModel::setLastUpdate(const QString &value)
{
    m_lastUpdate = value;
    emit changed();
}

} // namespace vantorel
