/*
 * Connects the factor screen's choices to one background analysis. Each setter replaces one field
 * and emits changed(). performFactorAnalysis copies a request and hands it to startAnalysis, whose
 * second callback moves the pipeline's result into the published fields. The selected factors
 * begin as two named defaults and change only through updateSelectedFactors.
 */
#include "FactorAnalysisDataModel.h"

#include "FactorAnalysisPipeline.h"
#include "analysis/FactorAlignment.h"
#include "analysis/FactorAnalysisEngine.h"

FactorAnalysisDataModel::FactorAnalysisDataModel(Options options, QObject *parent)
    : AnalysisModel(std::move(options), QStringLiteral("因子分析失败: "), parent)
{
}

FactorAnalysisDataModel::~FactorAnalysisDataModel() = default;

void FactorAnalysisDataModel::updateSelectedFactors(const QSet<QString> &factors)
{
    setSelectedFactors(factors);
}

int64_t FactorAnalysisDataModel::getTimeToleranceSeconds() const
{
    // The tolerance comes from the period string through the same function the pipeline passes to
    // alignment, so the model and the alignment always agree.
    return vantorel::factor::getTimeToleranceSeconds(selectedTimeFrame().toStdString());
}

std::vector<std::string> FactorAnalysisDataModel::orderedFactors() const
{
    // A QSet has no stable order, so the names pass through visitingOrder, and the request, the
    // results and the charts all follow that order.
    return vantorel::factor::visitingOrder(selectionNames(m_selectedFactors));
}

void FactorAnalysisDataModel::performFactorAnalysis()
{
    using Result = FactorAnalysisPipeline::Result;
    // Everything the run uses is copied now: edits made while it runs apply to the next one.
    FactorAnalysisPipeline::Request request{selectedSymbol().toStdString(), selectedTimeFrame().toStdString(),
                                            orderedFactors()};
    // The first lambda runs on the worker and sees only the moved-in request, never the model. The
    // second stores the result part by part, and each setter emits changed(), so one finished run
    // produces five notifications.
    startAnalysis<Result>(
        [request = std::move(request)](vantorel::ScanRun &run) { return FactorAnalysisPipeline::run(run, request); },
        [this](Result &&result) {
            setHistoricalData(std::move(result.historicalData));
            setFactorResults(std::move(result.statistics.factorResults));
            setIcirAnalysis(std::move(result.statistics.icirAnalysis));
            setCorrelationMatrix(std::move(result.statistics.correlationMatrix));
            setFactorEffectiveness(std::move(result.statistics.factorEffectiveness));
        });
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
