/*
 * Declares the Qt Test slots for the market overview data model's tests. Qt Test calls each
 * private slot as a test function and runs init and cleanup around each one. A slot ending in
 * _data fills the row table for the slot of the same name without the suffix, which then runs once
 * per row.
 */
#pragma once

#include <QObject>

class MarketOverviewDataModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refreshPublishesTheExpectedOverview();
    void refreshPublishesInOneOrderedBatch();
    void failedListOrTickersChangeOnlyTheLoadingFlag_data();
    void failedListOrTickersChangeOnlyTheLoadingFlag();
    void refreshWhoseEveryContractRequestFailedKeepsWhatWasShown();
    void failedFundingRatesStillAskForEveryGainersCandle();
    void perContractRequestsGetTwoAttempts_data();
    void perContractRequestsGetTwoAttempts();
    void retryWrappersThrowTheirOwnErrors_data();
    void retryWrappersThrowTheirOwnErrors();
    void rateLimitReplyPausesEveryRequest();
    void secondStartWhileRefreshingIsIgnored();
    void restoredSnapshotIsPublishedAsStored();
    void timedRefreshKeepsTheSnapshotUntilItsResultReplacesIt_data();
    void timedRefreshKeepsTheSnapshotUntilItsResultReplacesIt();
    void timerOfAReleasedModelKeepsTheSnapshot();
    void modelReleasedMidRefreshIsDeletedAfterIt();
};
