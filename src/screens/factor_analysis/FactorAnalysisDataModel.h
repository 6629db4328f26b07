#pragma once

#include "FactorAnalysisRecords.h"
#include "runtime/AnalysisModel.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The factor analysis of one contract behind its screen: holds the user's symbol, period and
// factor set, runs one analysis on request and publishes the aligned rows and the statistics.
// Lives on the main thread, where all published state is written; the requests and the
// statistics run on a worker with the inputs the analysis started with, and the worker keeps
// the model alive until it has ended. Own it through vantorel::makeModel.
class FactorAnalysisDataModel : public vantorel::AnalysisModel
{
    Q_OBJECT

public:
    using Options = vantorel::ModelOptions;

    explicit FactorAnalysisDataModel(Options options, QObject *parent = nullptr);
    ~FactorAnalysisDataModel() override;

    const QSet<QString> &selectedFactors() const { return m_selectedFactors; }
    const std::vector<FactorAnalysisResult> &factorResults() const { return m_factorResults; }
    const std::vector<CorrelationData> &correlationMatrix() const { return m_correlationMatrix; }
    const std::vector<ICIRAnalysis> &icirAnalysis() const { return m_icirAnalysis; }
    const std::vector<FactorEffectiveness> &factorEffectiveness() const { return m_factorEffectiveness; }
    const std::vector<FactorData> &historicalData() const { return m_historicalData; }

    void updateSelectedFactors(const QSet<QString> &factors);

    // Starts one analysis and returns at once; ignored while one runs. A symbol that fails
    // the format check only sets the format message. analysisEnded() follows a started run.
    void performFactorAnalysis();

    // Alignment tolerance of the current period, in seconds.
    int64_t getTimeToleranceSeconds() const;
    // The selected names in the order every result list follows.
    std::vector<std::string> orderedFactors() const;

private:
    void setSelectedFactors(const QSet<QString> &value);
    void setFactorResults(std::vector<FactorAnalysisResult> value);
    void setCorrelationMatrix(std::vector<CorrelationData> value);
    void setIcirAnalysis(std::vector<ICIRAnalysis> value);
    void setFactorEffectiveness(std::vector<FactorEffectiveness> value);
    void setHistoricalData(std::vector<FactorData> value);

    QSet<QString> m_selectedFactors{QStringLiteral("成交量"), QStringLiteral("持仓量")};
    std::vector<FactorAnalysisResult> m_factorResults;
    std::vector<CorrelationData> m_correlationMatrix;
    std::vector<ICIRAnalysis> m_icirAnalysis;
    std::vector<FactorEffectiveness> m_factorEffectiveness;
    std::vector<FactorData> m_historicalData;
};
