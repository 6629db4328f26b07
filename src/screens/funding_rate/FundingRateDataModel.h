#pragma once

#include "FundingRateData.h"
#include "runtime/SnapshotTime.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class BinanceAPI;
class QTimer;

// Intervals and pauses of a FundingRateDataModel; the defaults are the application's.
struct FundingRateDataModelOptions
{
    // The exchange the model asks; none: a client of BinanceAPI::environmentBaseURL().
    std::shared_ptr<BinanceAPI> client;
    std::chrono::milliseconds refreshInterval = std::chrono::seconds(600);
    // The pause after a 429 or 418 reply that carries no Retry-After.
    std::chrono::milliseconds rateLimitPause = std::chrono::seconds(60);
    vantorel::WallClock clock = vantorel::systemNow;
};

// The funding-rate scan: keeps contracts with at least 50 million USDT of turnover and a
// funding rate below -0.1 %, most negative first, and rescans every 600 seconds. Lives on
// the main thread (all published state is written there); the scan runs on a worker.
// Own it through vantorel::makeModel so that a running scan keeps it alive.
class FundingRateDataModel : public QObject, public std::enable_shared_from_this<FundingRateDataModel>
{
    Q_OBJECT

public:
    using Options = FundingRateDataModelOptions;

    explicit FundingRateDataModel(Options options = {}, QObject *parent = nullptr);
    ~FundingRateDataModel() override;

    const std::vector<FundingRateData> &abnormalFundingRates() const { return m_abnormalFundingRates; }
    bool isLoading() const { return m_isLoading; }
    const QString &lastUpdate() const { return m_lastUpdate; }
    const QString &errorMessage() const { return m_errorMessage; }
    int scannedCount() const { return m_scannedCount; }
    int totalCount() const { return m_totalCount; }
    const QString &currentScannedSymbol() const { return m_currentScannedSymbol; }
    bool hasInitialData() const { return m_hasInitialData; }

    // Nothing to restore: this scan keeps no snapshot.
    void checkInitialData();
    // Starts a scan and returns at once; ignored while one runs, since two runs would fill
    // the same list. scanEnded() follows when it has finished or failed.
    void scanFundingRates();
    bool isScanRunning() const { return m_scanRunning; }

    void startAutoRefresh();
    void stopAutoRefresh();

signals:
    // Every assignment of published state, also of an unchanged value.
    void changed();
    void scanEnded();

private:
    void refreshData();

    void setAbnormalFundingRates(std::vector<FundingRateData> value);
    void setIsLoading(bool value);
    void setLastUpdate(const QString &value);
    void setErrorMessage(const QString &value);
    void setScannedCount(int value);
    void setTotalCount(int value);
    void setCurrentScannedSymbol(const QString &value);
    void setHasInitialData(bool value);

    std::vector<FundingRateData> m_abnormalFundingRates;
    bool m_isLoading = false;
    QString m_lastUpdate;
    QString m_errorMessage;
    int m_scannedCount = 0;
    int m_totalCount = 0;
    QString m_currentScannedSymbol;
    bool m_hasInitialData = false;

    std::shared_ptr<BinanceAPI> m_binanceAPI;
    QTimer *m_refreshTimer = nullptr;
    Options m_options;
    bool m_scanRunning = false;
};
