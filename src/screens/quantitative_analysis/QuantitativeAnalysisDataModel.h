#pragma once

#include "QuantitativeAnalysisRecords.h"
#include "runtime/SnapshotTime.h"

#include "runtime/ModelBase.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class BinanceAPI;

struct QuantitativeAnalysisDataModelOptions
{
    // The exchange the model asks; none: a client of BinanceAPI::environmentBaseURL().
    std::shared_ptr<BinanceAPI> client;
    // The pause after a 429 or 418 reply that carries no Retry-After.
    std::chrono::milliseconds rateLimitPause = std::chrono::seconds(60);
    vantorel::WallClock clock = vantorel::systemNow;
};

// The quantitative analysis of one contract behind its screen: holds the user's symbol,
// period and indicator set, fetches 500 klines on request and publishes the rows and one
// result per indicator. Lives on the main thread, where all published state is written; the
// request and the indicators run on a worker with the inputs the run started with, and the
// worker keeps the model alive until it has ended. Own it through vantorel::makeModel.
class QuantitativeAnalysisDataModel : public vantorel::ModelBase
{
    Q_OBJECT

public:
    using Options = QuantitativeAnalysisDataModelOptions;

    explicit QuantitativeAnalysisDataModel(Options options = {}, QObject *parent = nullptr);
    ~QuantitativeAnalysisDataModel() override;

    const QString &selectedSymbol() const { return m_selectedSymbol; }
    const QString &selectedTimeFrame() const { return m_selectedTimeFrame; }
    const QSet<QString> &selectedIndicators() const { return m_selectedIndicators; }
    const std::vector<TechnicalIndicatorResult> &technicalResults() const { return m_technicalResults; }
    const std::vector<QuantitativeFactorData> &historicalData() const { return m_historicalData; }
    bool isLoading() const { return m_isLoading; }
    const QString &errorMessage() const { return m_errorMessage; }
    const QString &lastUpdate() const { return m_lastUpdate; }

    void updateSelectedSymbol(const QString &symbol);
    void updateTimeFrame(const QString &timeFrame);
    void updateSelectedIndicators(const QSet<QString> &indicators);

    // Starts one analysis and returns at once; ignored while one runs. A symbol that fails
    // the format check only sets the format message. analysisEnded() follows a started run.
    void performQuantitativeAnalysis();

    static bool isValidSymbolFormat(const QString &symbol);
    // The selected names in the order the results follow.
    std::vector<std::string> orderedIndicators() const;

    static const QString kFormatMessage;

signals:
    // Every assignment of published state, also of an unchanged value.
    void changed();
    void analysisEnded();

private:
    void setSelectedSymbol(const QString &value);
    void setSelectedTimeFrame(const QString &value);
    void setSelectedIndicators(const QSet<QString> &value);
    void setTechnicalResults(std::vector<TechnicalIndicatorResult> value);
    void setHistoricalData(std::vector<QuantitativeFactorData> value);
    void setIsLoading(bool value);
    void setErrorMessage(const QString &value);
    void setLastUpdate(const QString &value);

    QString m_selectedSymbol = QStringLiteral("BTCUSDT");
    QString m_selectedTimeFrame = QStringLiteral("15m");
    QSet<QString> m_selectedIndicators{QStringLiteral("MACD")};
    std::vector<TechnicalIndicatorResult> m_technicalResults;
    std::vector<QuantitativeFactorData> m_historicalData;
    bool m_isLoading = false;
    QString m_errorMessage;
    QString m_lastUpdate;

    // Created with the model as the other models do; the kline request goes straight
    // through the shared session.
    std::shared_ptr<BinanceAPI> m_binanceAPI;
    Options m_options;
};
