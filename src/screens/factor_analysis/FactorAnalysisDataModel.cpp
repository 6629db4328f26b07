#include "FactorAnalysisDataModel.h"

#include "FactorAnalysisPipeline.h"
#include "analysis/FactorAlignment.h"
#include "analysis/FactorAnalysisEngine.h"
#include "analysis/SymbolFormat.h"
#include "client/BinanceAPI.h"
#include "runtime/ModelTask.h"
#include "runtime/ScanRun.h"

#include <exception>
#include <optional>

const QString FactorAnalysisDataModel::kFormatMessage = QStringLiteral("请输入正确的合约格式，例如: BTCUSDT");

FactorAnalysisDataModel::FactorAnalysisDataModel(Options options, QObject *parent)
    : ModelBase(parent)
    , m_binanceAPI(options.client ? options.client : std::make_shared<BinanceAPI>())
    , m_options(std::move(options))
{
}

FactorAnalysisDataModel::~FactorAnalysisDataModel() = default;

void FactorAnalysisDataModel::updateSelectedSymbol(const QString &symbol)
{
    setSelectedSymbol(symbol);
}

void FactorAnalysisDataModel::updateTimeFrame(const QString &timeFrame)
{
    setSelectedTimeFrame(timeFrame);
}

void FactorAnalysisDataModel::updateSelectedFactors(const QSet<QString> &factors)
{
    setSelectedFactors(factors);
}

int64_t FactorAnalysisDataModel::getTimeToleranceSeconds() const
{
    return vantorel::factor::getTimeToleranceSeconds(m_selectedTimeFrame.toStdString());
}

bool FactorAnalysisDataModel::isValidSymbolFormat(const QString &symbol)
{
    return vantorel::isValidSymbolFormat(symbol.toStdString());
}

std::vector<std::string> FactorAnalysisDataModel::orderedFactors() const
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_selectedFactors.size()));
    for (const QString &name : m_selectedFactors)
        names.push_back(name.toStdString());
    return vantorel::factor::visitingOrder(names);
}

void FactorAnalysisDataModel::performFactorAnalysis()
{
    if (m_isLoading)
        return;
    if (!isValidSymbolFormat(m_selectedSymbol)) {
        setErrorMessage(kFormatMessage);
        return;
    }
    if (isReleased())
        return;

    setIsLoading(true);
    setErrorMessage(QString());

    // Everything the run uses is copied now: edits made while it runs apply to the next one.
    FactorAnalysisPipeline::Request request{m_selectedSymbol.toStdString(), m_selectedTimeFrame.toStdString(),
                                            orderedFactors()};
    vantorel::ModelTask::start(this, [this, api = m_binanceAPI, pause = m_options.rateLimitPause, clock = m_options.clock,
                                            request = std::move(request)](vantorel::ModelTask &task) {
        std::optional<FactorAnalysisPipeline::Result> result;
        std::string failure;
        vantorel::ScanRun run(*api, task.stopToken(), pause);
        try {
            result = FactorAnalysisPipeline::run(run, request);
        } catch (const std::exception &error) {
            failure = error.what();
        }
        const vantorel::SnapshotTime finishedAt = clock();
        task.onMain([this, result = std::move(result), failure, finishedAt]() mutable {
            if (result) {
                setHistoricalData(std::move(result->historicalData));
                setFactorResults(std::move(result->statistics.factorResults));
                setIcirAnalysis(std::move(result->statistics.icirAnalysis));
                setCorrelationMatrix(std::move(result->statistics.correlationMatrix));
                setFactorEffectiveness(std::move(result->statistics.factorEffectiveness));
                setLastUpdate(vantorel::localTimeOfDay(finishedAt));
            } else {
                setErrorMessage(QStringLiteral("因子分析失败: ") + QString::fromStdString(failure));
            }
            setIsLoading(false);
            emit analysisEnded();
        });
    });
}

void FactorAnalysisDataModel::setSelectedSymbol(const QString &value)
{
    m_selectedSymbol = value;
    emit changed();
}

void FactorAnalysisDataModel::setSelectedTimeFrame(const QString &value)
{
    m_selectedTimeFrame = value;
    emit changed();
}

void FactorAnalysisDataModel::setSelectedFactors(const QSet<QString> &value)
{
    m_selectedFactors = value;
    emit changed();
}

void FactorAnalysisDataModel::setFactorResults(std::vector<FactorAnalysisResult> value)
{
    m_factorResults = std::move(value);
    emit changed();
}

void FactorAnalysisDataModel::setCorrelationMatrix(std::vector<CorrelationData> value)
{
    m_correlationMatrix = std::move(value);
    emit changed();
}

void FactorAnalysisDataModel::setIcirAnalysis(std::vector<ICIRAnalysis> value)
{
    m_icirAnalysis = std::move(value);
    emit changed();
}

void FactorAnalysisDataModel::setFactorEffectiveness(std::vector<FactorEffectiveness> value)
{
    m_factorEffectiveness = std::move(value);
    emit changed();
}

void FactorAnalysisDataModel::setHistoricalData(std::vector<FactorData> value)
{
    m_historicalData = std::move(value);
    emit changed();
}

void FactorAnalysisDataModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void FactorAnalysisDataModel::setErrorMessage(const QString &value)
{
    m_errorMessage = value;
    emit changed();
}

void FactorAnalysisDataModel::setLastUpdate(const QString &value)
{
    m_lastUpdate = value;
    emit changed();
}
