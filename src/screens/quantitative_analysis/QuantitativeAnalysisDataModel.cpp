#include "QuantitativeAnalysisDataModel.h"

#include "QuantitativeAnalysisPipeline.h"
#include "analysis/SymbolFormat.h"
#include "client/BinanceAPI.h"
#include "runtime/ModelTask.h"
#include "runtime/ScanRun.h"

#include <exception>
#include <optional>

const QString QuantitativeAnalysisDataModel::kFormatMessage = QStringLiteral("请输入正确的合约格式，例如: BTCUSDT");

QuantitativeAnalysisDataModel::QuantitativeAnalysisDataModel(Options options, QObject *parent)
    : ModelBase(parent)
    , m_binanceAPI(options.client ? options.client : std::make_shared<BinanceAPI>())
    , m_options(std::move(options))
{
}

QuantitativeAnalysisDataModel::~QuantitativeAnalysisDataModel() = default;

void QuantitativeAnalysisDataModel::updateSelectedSymbol(const QString &symbol)
{
    setSelectedSymbol(symbol);
}

void QuantitativeAnalysisDataModel::updateTimeFrame(const QString &timeFrame)
{
    setSelectedTimeFrame(timeFrame);
}

void QuantitativeAnalysisDataModel::updateSelectedIndicators(const QSet<QString> &indicators)
{
    setSelectedIndicators(indicators);
}

bool QuantitativeAnalysisDataModel::isValidSymbolFormat(const QString &symbol)
{
    return vantorel::isValidSymbolFormat(symbol.toStdString());
}

std::vector<std::string> QuantitativeAnalysisDataModel::orderedIndicators() const
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_selectedIndicators.size()));
    for (const QString &name : m_selectedIndicators)
        names.push_back(name.toStdString());
    return QuantitativeAnalysisPipeline::visitingOrder(names);
}

void QuantitativeAnalysisDataModel::performQuantitativeAnalysis()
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
    QuantitativeAnalysisPipeline::Request request{m_selectedSymbol.toStdString(), m_selectedTimeFrame.toStdString(),
                                                  orderedIndicators()};
    vantorel::ModelTask::start(this, [this, api = m_binanceAPI, pause = m_options.rateLimitPause, clock = m_options.clock,
                                            request = std::move(request)](vantorel::ModelTask &task) {
        std::optional<QuantitativeAnalysisPipeline::Result> result;
        std::string failure;
        vantorel::ScanRun run(*api, task.stopToken(), pause);
        try {
            result = QuantitativeAnalysisPipeline::run(run, request);
        } catch (const std::exception &error) {
            failure = error.what();
        }
        const vantorel::SnapshotTime finishedAt = clock();
        task.onMain([this, result = std::move(result), failure, finishedAt]() mutable {
            if (result) {
                setHistoricalData(std::move(result->historicalData));
                setTechnicalResults(std::move(result->technicalResults));
                setLastUpdate(vantorel::localTimeOfDay(finishedAt));
            } else {
                setErrorMessage(QStringLiteral("量化分析失败: ") + QString::fromStdString(failure));
            }
            setIsLoading(false);
            emit analysisEnded();
        });
    });
}

void QuantitativeAnalysisDataModel::setSelectedSymbol(const QString &value)
{
    m_selectedSymbol = value;
    emit changed();
}

void QuantitativeAnalysisDataModel::setSelectedTimeFrame(const QString &value)
{
    m_selectedTimeFrame = value;
    emit changed();
}

void QuantitativeAnalysisDataModel::setSelectedIndicators(const QSet<QString> &value)
{
    m_selectedIndicators = value;
    emit changed();
}

void QuantitativeAnalysisDataModel::setTechnicalResults(std::vector<TechnicalIndicatorResult> value)
{
    m_technicalResults = std::move(value);
    emit changed();
}

void QuantitativeAnalysisDataModel::setHistoricalData(std::vector<QuantitativeFactorData> value)
{
    m_historicalData = std::move(value);
    emit changed();
}

void QuantitativeAnalysisDataModel::setIsLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

void QuantitativeAnalysisDataModel::setErrorMessage(const QString &value)
{
    m_errorMessage = value;
    emit changed();
}

void QuantitativeAnalysisDataModel::setLastUpdate(const QString &value)
{
    m_lastUpdate = value;
    emit changed();
}
