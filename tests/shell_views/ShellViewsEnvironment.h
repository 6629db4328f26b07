/*
 * Gives the shell view tests one local exchange, and gives them application options whose client
 * routes the models' requests to it. Tests that build a VantorelApp pass testAppOptions(), so
 * faults set through localExchange() shape that app's replies; the SidebarTest, SettingsViewTest
 * and NestedPaintingTest init slots clear those faults first. Also declares the Qt Test classes
 * for the window, sidebar, settings screen and nested painting tests.
 */
#pragma once

#include "app/DataManager.h"
#include "support/TestExchange.h"

#include <QObject>

// The exchange every model of these tests asks.
inline LocalExchange &localExchange()
{
    return testExchange();
}

// The options of an application whose models ask localExchange().
inline DataManager::Options testAppOptions()
{
    DataManager::Options options;
    // Only the client is set; every other option keeps its default.
    options.client = testClient();
    return options;
}

// Qt Test runs these slots in declaration order with init before each one, and each _data slot
// feeds the slot of the same name row by row.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensAtDefaultSizeAndKeepsItsMinimum();
    void sidebarKeepsItsWidthAtTheMinimum();
    void newWindowSharesTheDataManager();
    void firstDisplayShowsTheMarketOverview();
    void contentAreaShowsTheBackgroundBehindTheScreen();
    void selectingAnotherTabBuildsAFreshScreen();
    void reselectingTheShownTabKeepsItsScreen();
    void switchingTabsCrossFadesTheScreenAndTheTopBar();
    void modelChangesDoNotRebuildTheScreen();
    void holdingsAndFundingScreensShowTheKeptModels_data();
    void holdingsAndFundingScreensShowTheKeptModels();
    void windowKeys_data();
    void windowKeys();
};

class SidebarTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tabsAreTheRegistryEntriesInOrder();
    void rawValueMatchesOnlyExactTitles();
    void rowsFollowTheTabsInOrder();
    void exactlyOneRowLooksSelected();
    void topBarFollowsTheTab();
    void liveBadgeIgnoresTheConnection();
    void footerStaysAtTheBottom_data();
    void footerStaysAtTheBottom();
};

class SettingsViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void freshScreenHasNotificationsOnAndSoundOff();
    void switchesStartAfreshOnReturn();
    void flippingASwitchChangesNothingElse();
    void aboutCardListsItsFiveLines();
    void narrowWindowKeepsMarginsAndScrolls();
    void formatValue_data();
    void formatValue();
    void sliderStaysInsideItsRange_data();
    void sliderStaysInsideItsRange();
};

class NestedPaintingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void busyScreensRepaintedAsTheyFadeIn();
    void screenResizedAsItFadesIn();
};
