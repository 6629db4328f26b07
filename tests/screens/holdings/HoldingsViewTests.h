/*
 * Declares the QtTest classes for the holdings screen: a row's cell formatting and alignment, the
 * header's sort toggle, and the whole screen. QtTest runs each private slot as a test function,
 * and a slot ending in _data supplies the rows that its same-named test fetches.
 */
#pragma once

#include <QObject>

// The texts and colours of a holdings row.
class TradingListRowViewTest : public QObject
{
    Q_OBJECT

private slots:
    void cellsFollowTheFormatRules_data();
    void cellsFollowTheFormatRules();
    void rowStandsOnTheHeadersGrid();
};

// The column header's sort toggle.
class TradingListHeaderViewTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function of this class, so each one starts from the
    // state init sets up.
    void init();
    void sortIconForEachOrder_data();
    void sortIconForEachOrder();
    void pressesCycleTheOrderAndMoveTheRows();
};

// The whole screen against the local exchange.
class HoldingsViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // QtTest calls cleanup after every test function, paired with the init that ran before it.
    void cleanup();
    void emptyStateOnlyOnceAScanHasEndedWithNothing_data();
    void emptyStateOnlyOnceAScanHasEndedWithNothing();
    void firstVisitShowsWelcomeAndFetchesNothing();
    void welcomeButtonShowsTheRadarAtOnceThenTheList();
    void scanWithNoMatchShowsTheEmptyState();
    void failedFirstScanShowsItsErrorOnTheWelcomeCard();
    void failedRescanShowsTheFailureAndClaimsNoResult_data();
    void failedRescanShowsTheFailureAndClaimsNoResult();
    void tabSwitchAfterAFailedRescanShowsTheStoredResult();
    void snapshotIsShownOnAppearanceOnlyWhileFresh_data();
    void snapshotIsShownOnAppearanceOnlyWhileFresh();
    void snapshotIsNotAppliedOverARunningScan();
    void rescanEmptiesAndRefillsTheListKeepingRowsBySymbol();
    void scanButtonIsOffFromThePressAndRefreshStartsNoSecondScan();
    void refreshRescansAShownList();
    void tabShowsTheKeptModelAndAScanGoesOnWhileAway();
};
