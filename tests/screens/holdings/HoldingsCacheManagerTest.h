/*
 * Declares the Qt Test slots for the holdings cache manager tests. Qt Test runs the private slots
 * in declaration order and calls init before each one. Each slot ending in _data supplies the
 * table rows for the slot of the same name without that suffix.
 */
#pragma once

#include <QObject>

class HoldingsCacheManagerTest : public QObject
{
    Q_OBJECT

private slots:
    /* Qt Test calls this before every test function, so each test starts from the state it sets
       up. */
    void init();
    void savedSnapshotLoadsBackUnchanged();
    void storedFormatIsCompactJsonWithReferenceDate();
    /* A _data slot and its test slot must keep matching names, or Qt Test runs the test without
       rows. */
    void unreadableEntryIsDeleted_data();
    void unreadableEntryIsDeleted();
    void entriesAtTheBoundsLoadAndStayAsStored_data();
    void entriesAtTheBoundsLoadAndStayAsStored();
    void textValueCountsAsNoEntryAndStays();
    void lifetimeIsSixHundredSecondsInclusive_data();
    void lifetimeIsSixHundredSecondsInclusive();
    void clearWithoutEntryStillWritesItsLine();
    void rowHashCoversItsNineTextsInOrder();
    void pathHoldingNoFileIsNeitherReadNorWritten_data();
    void pathHoldingNoFileIsNeitherReadNorWritten();
    void failedChangeIsReportedAndLeavesTheFile_data();
    void failedChangeIsReportedAndLeavesTheFile();
    void lockNoLiveWriterHoldsIsTakenOver_data();
    void lockNoLiveWriterHoldsIsTakenOver();
    void changeNotWrittenWholeIsReportedAndLeavesTheFile_data();
    void changeNotWrittenWholeIsReportedAndLeavesTheFile();
    void changeActsOnTheFileFoundOnceTheLockIsTaken_data();
    void changeActsOnTheFileFoundOnceTheLockIsTaken();
    void changeThroughALinkKeepsTheLink_data();
    void changeThroughALinkKeepsTheLink();
    void copiesLeftByAnEndedChangeGoAtTheNextChange_data();
    void copiesLeftByAnEndedChangeGoAtTheNextChange();
};
