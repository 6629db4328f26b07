#pragma once

#include <QObject>

class ScanLossTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scanThatLosesTheExchangeFailsAndStoresNothing_data();
    void scanThatLosesTheExchangeFailsAndStoresNothing();
    void oneDroppedRequestIsRiddenOut_data();
    void oneDroppedRequestIsRiddenOut();
};
