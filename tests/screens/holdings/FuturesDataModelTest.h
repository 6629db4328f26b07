/*
 * Declares the private slots that Qt Test runs as the test functions of one test object. Qt Test
 * calls init before each test function and cleanup after it. Each slot ending in _data fills the
 * table of rows for the test function of the same name, which then runs once per row.
 */
#pragma once

#include <QObject>

class FuturesDataModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scanFindsTheExpectedRowsAndFinishes();
    void eachContractIsAskedInItsOrderAndNoFurther();
    void failedEnrichingRequestsLeavePlaceholders();
    void failedContractListIsPublishedAndSavesNothing();
    void snapshotThatCannotBeStoredIsReportedAndTheResultStays_data();
    void snapshotThatCannotBeStoredIsReportedAndTheResultStays();
    void scanWhoseEveryRequestFailedIsAFailure_data();
    void scanWhoseEveryRequestFailedIsAFailure();
    void secondStartWhileScanningIsIgnored();
    void rateLimitReplyPausesTheScanAndRetriesTheContract();
    void sortOrderCyclesAndKeepsScanOrderForTies();
    void rowsTakeTheirSortedPlaceAsTheyArrive();
    void restoredSnapshotHonoursTheSortOrder();
    void checkInitialDataWithoutSnapshotChangesNothing();
    void timedScanKeepsTheSnapshotUntilItsResultReplacesIt_data();
    void timedScanKeepsTheSnapshotUntilItsResultReplacesIt();
    void modelReleasedMidScanIsDeletedAfterIt();
};
