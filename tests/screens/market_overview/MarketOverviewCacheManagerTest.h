/*
 * Declares the QtTest slots that check how the market overview cache manager saves, loads,
 * rejects, ages and keys its stored snapshot; init runs before each test slot, and each `_data`
 * slot feeds rows to its partner.
 */
#pragma once

#include <QObject>

class MarketOverviewCacheManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedSnapshotLoadsBackWithNewIdentities();
    void storedFormatHasNoIdentityAndAReferenceDate();
    void unreadableEntryIsDeleted_data();
    void unreadableEntryIsDeleted();
    void toleratedVariationsLoad_data();
    void toleratedVariationsLoad();
    void textValueCountsAsNoEntryAndStays();
    void unencodableSnapshotIsNotStored();
    void failedSaveIsReportedAsFailed();
    void lifetimeIsSixHundredSecondsInclusive_data();
    void lifetimeIsSixHundredSecondsInclusive();
    void symbolPriceCodesWithItsTwoKeys();
};
