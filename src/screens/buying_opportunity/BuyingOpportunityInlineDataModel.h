#pragma once

#include "BuyingOpportunityItemInline.h"
#include "runtime/SnapshotTime.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class BinanceAPI;

// Pauses and clock of a BuyingOpportunityInlineDataModel; the defaults are the application's.
struct BuyingOpportunityInlineDataModelOptions
{
    // The exchange the model asks; none: a client of BinanceAPI::environmentBaseURL().
    std::shared_ptr<BinanceAPI> client;
    // The pause after a 429 or 418 reply that carries no Retry-After.
    std::chrono::milliseconds rateLimitPause = std::chrono::seconds(60);
    vantorel::WallClock clock = vantorel::systemNow;
};

// The buying-opportunity scan behind its screen: contracts with at least 20 million USDT of
// turnover whose 4-hour StochRSI is below 5 and MACD above 0, ascending by StochRSI. Lives on
// the main thread, where all published state is written; the scan runs on a worker that does
// not keep the model alive: once the screen releases the model, the scan stops before the
// next contract. Own it through vantorel::makeModel.
class BuyingOpportunityInlineDataModel : public QObject,
                                         public std::enable_shared_from_this<BuyingOpportunityInlineDataModel>
{
    Q_OBJECT

public:
    using Options = BuyingOpportunityInlineDataModelOptions;

    explicit BuyingOpportunityInlineDataModel(Options options = {}, QObject *parent = nullptr);
    ~BuyingOpportunityInlineDataModel() override;

    const std::vector<BuyingOpportunityItemInline> &opportunities() const { return m_opportunities; }
    bool isLoading() const { return m_isLoading; }
    const QString &lastUpdate() const { return m_lastUpdate; }
    const QString &errorMessage() const { return m_errorMessage; }
    int scannedCount() const { return m_scannedCount; }
    int totalCount() const { return m_totalCount; }
    const QString &currentScannedSymbol() const { return m_currentScannedSymbol; }
    bool hasInitialData() const { return m_hasInitialData; }

    // Nothing is restored: a screen coming on display starts without a completed scan.
    void checkInitialData();
    // Starts a scan and returns at once; ignored while one runs. scanEnded() follows when
    // it has completed or failed.
    void scanBuyingOpportunities();

signals:
    // Every assignment of published state, also of an unchanged value.
    void changed();
    void scanEnded();

private:
    void setOpportunities(std::vector<BuyingOpportunityItemInline> value);
    void setIsLoading(bool value);
    void setLastUpdate(const QString &value);
    void setErrorMessage(const QString &value);
    void setScannedCount(int value);
    void setTotalCount(int value);
    void setCurrentScannedSymbol(const QString &value);
    void setHasInitialData(bool value);

    void addOpportunity(const BuyingOpportunityItemInline &record);

    std::vector<BuyingOpportunityItemInline> m_opportunities;
    bool m_isLoading = false;
    QString m_lastUpdate;
    QString m_errorMessage;
    int m_scannedCount = 0;
    int m_totalCount = 0;
    QString m_currentScannedSymbol;
    bool m_hasInitialData = false;

    std::shared_ptr<BinanceAPI> m_binanceAPI;
    Options m_options;
};
