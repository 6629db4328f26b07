/*
 * Declares the view-level test classes of the market overview screen, one QObject per formatter,
 * card, welcome view or whole screen. Qt Test calls every private slot as a test function. A slot
 * ending in _data fills the rows for the slot of the same name. In MarketOverviewViewTest, init
 * and cleanup run around each test function, so every test starts clean and no model outlives it.
 */
#pragma once

#include <QObject>

// Number texts and sign colours of the cards.
class MarketOverviewFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void formatVolume_data();
    void formatVolume();
    void signedTexts_data();
    void signedTexts();
};

// Covers the gainers card's empty state, its row texts, its full list in order and rows that
// follow the entries' ids.
class TopDailyGainersCardTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyListShowsTheEmptyStateOnly();
    void rowShowsItsTexts_data();
    void rowShowsItsTexts();
    void listIsShownWholeInItsOrder();
    void rowsFollowTheEntriesIds();
};

// Rows here are kept by symbol across updates, and each numeric column takes the colour of its own
// sign.
class HighVolumeContractsCardTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyListShowsTheDownTrendEmptyState();
    void columnsAreColouredByTheirOwnSign_data();
    void columnsAreColouredByTheirOwnSign();
    void rowsAreKeptBySymbolAcrossUpdates();
};

// Covers the counts, shares and bar of the trend card, and updates made in place.
class MarketTrendStatsCardTest : public QObject
{
    Q_OBJECT

private slots:
    void countsSharesAndBar_data();
    void countsSharesAndBar();
    void newCountsUpdateInPlace();
};

// Covers the welcome texts, the button's action and its hover growth.
class MarketOverviewWelcomeViewTest : public QObject
{
    Q_OBJECT

private slots:
    void showsItsTexts();
    void pressingTheButtonRunsTheAction();
    void hoverGrowsTheButtonWithoutMovingItsNeighbours();
};

// The whole screen against the local exchange.
class MarketOverviewViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stateFollowsTheModelFlags_data();
    void stateFollowsTheModelFlags();
    void firstVisitShowsWelcomeAndFetchesNothing();
    void scanShowsRadarThenTheCards();
    void failedFirstRefreshGoesBackToWelcome();
    void failedLaterRefreshKeepsTheCards();
    void snapshotIsShownOnAppearanceOnlyWhileFresh_data();
    void snapshotIsShownOnAppearanceOnlyWhileFresh();
    void refreshKeyRefreshesOnlyWhileShown();
    void refreshKeepsTheRowsOfStayingContracts();
    void closingDuringARefreshReleasesTheModelAfterIt();
    void returningToTheTabShowsTheSnapshotWithANewModel();
    void windowWithAFifoForItsPreferencesCloses();
};
