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
    void droppedRequestsAreSentAgain_data();
    void droppedRequestsAreSentAgain();
    void endpointWithoutUsableReply_data();
    void endpointWithoutUsableReply();
    void endpointThatNeverAnswersFailsTheScan_data();
    void endpointThatNeverAnswersFailsTheScan();
};
