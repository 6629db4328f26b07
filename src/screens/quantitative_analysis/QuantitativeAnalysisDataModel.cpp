/*
 * Holds the quantitative analysis state on top of AnalysisModel. Each setter stores its value and
 * emits changed: the selected indicators, the fetched rows and the per-indicator results.
 * performQuantitativeAnalysis copies the symbol, the period and the ordered indicators into a
 * Request. It runs QuantitativeAnalysisPipeline::run through startAnalysis and applies the Result
 * in the completion callback.
 */
#include "QuantitativeAnalysisDataModel.h"

#include "QuantitativeAnalysisPipeline.h"

QuantitativeAnalysisDataModel::QuantitativeAnalysisDataModel(Options options, QObject *parent)
    : AnalysisModel(std::move(options), QStringLiteral("量化分析失败: "), parent)
{
}

QuantitativeAnalysisDataModel::~QuantitativeAnalysisDataModel() = default;

void QuantitativeAnalysisDataModel::updateSelectedIndicators(const QSet<QString> &indicators)
{
    setSelectedIndicators(indicators);
}

std::vector<std::string> QuantitativeAnalysisDataModel::orderedIndicators() const
{
    // A QSet has no stable order, so the pipeline's visiting order decides the order of
    // technicalResults.
    return QuantitativeAnalysisPipeline::visitingOrder(selectionNames(m_selectedIndicators));
}

void QuantitativeAnalysisDataModel::performQuantitativeAnalysis()
{
    using Result = QuantitativeAnalysisPipeline::Result;
    // Everything the run uses is copied now: edits made while it runs apply to the next one.
    QuantitativeAnalysisPipeline::Request request{selectedSymbol().toStdString(), selectedTimeFrame().toStdString(),
                                                  orderedIndicators()};
    startAnalysis<Result>(
        [request = std::move(request)](vantorel::ScanRun &run) { return QuantitativeAnalysisPipeline::run(run, request); },
        [this](Result &&result) {
            // The rows are set before the results, and each setter emits changed, so one finished
            // run emits changed twice.
            setHistoricalData(std::move(result.historicalData));
            setTechnicalResults(std::move(result.technicalResults));
        });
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
