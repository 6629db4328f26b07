/*
 * Declares the funding-rate data model's test slots, run as Qt Test private slots with per-case
 * init and cleanup, two of them fed by matching _data rows.
 */
#pragma once

#include <QObject>

class FundingRateDataModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scanFindsTheExpectedRecordsMostNegativeFirst();
    void fundingIsAskedOnlyAfterTheTurnoverPasses();
    void failedPremiumIndexLeavesTheContractOut();
    void failedContractList_data();
    void failedContractList();
    void scanWhoseEveryRequestFailedIsAFailure_data();
    void scanWhoseEveryRequestFailedIsAFailure();
    void secondStartWhileScanningIsIgnored();
    void timerScansAfterEachInterval();
    void modelReleasedMidScanIsDeletedAfterIt();
};
