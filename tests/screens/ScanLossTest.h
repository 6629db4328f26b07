#pragma once

#include <QObject>

// A scan or refresh during which the exchange stops answering, all at once or on one endpoint
// (a request sent twice without a reply): it fails with the loss's text, keeps no result and
// stores nothing over the stored snapshots.
class ScanLossTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scanThatLosesTheExchangeFailsAndStoresNothing_data();
    void scanThatLosesTheExchangeFailsAndStoresNothing();
    void endpointThatNeverAnswersFailsTheScan_data();
    void endpointThatNeverAnswersFailsTheScan();
};
