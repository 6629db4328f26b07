#pragma once

#include "QuantitativeAnalysisRecords.h"
#include "runtime/AnalysisModel.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <string>
#include <vector>

// The quantitative analysis of one contract behind its screen: holds the user's symbol,
// period and indicator set, fetches 500 klines on request and publishes the rows and one
// result per indicator. Lives on the main thread, where all published state is written; the
// request and the indicators run on a worker with the inputs the run started with, and the
// worker keeps the model alive until it has ended. Own it through vantorel::makeModel.
class QuantitativeAnalysisDataModel : public vantorel::AnalysisModel
{
    Q_OBJECT

public:
    using Options = vantorel::ModelOptions;

    explicit QuantitativeAnalysisDataModel(Options options, QObject *parent = nullptr);
    ~QuantitativeAnalysisDataModel() override;

    const QSet<QString> &selectedIndicators() const { return m_selectedIndicators; }
    const std::vector<TechnicalIndicatorResult> &technicalResults() const { return m_technicalResults; }
    const std::vector<QuantitativeFactorData> &historicalData() const { return m_historicalData; }

    void updateSelectedIndicators(const QSet<QString> &indicators);

    // Starts one analysis and returns at once; ignored while one runs. A symbol that fails
    // the format check only sets the format message. analysisEnded() follows a started run.
    void performQuantitativeAnalysis();

    // The selected names in the order the results follow.
    std::vector<std::string> orderedIndicators() const;

private:
    void setSelectedIndicators(const QSet<QString> &value);
    void setTechnicalResults(std::vector<TechnicalIndicatorResult> value);
    void setHistoricalData(std::vector<QuantitativeFactorData> value);

    QSet<QString> m_selectedIndicators{QStringLiteral("MACD")};
    std::vector<TechnicalIndicatorResult> m_technicalResults;
    std::vector<QuantitativeFactorData> m_historicalData;
};
