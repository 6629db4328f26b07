#pragma once

#include "support/LocalExchange.h"

#include <QObject>

// The exchange every client call of this test process reaches.
LocalExchange &localExchange();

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
    void modelChangesDoNotRebuildTheScreen();
    void holdingsAndFundingScreensShowTheKeptModels_data();
    void holdingsAndFundingScreensShowTheKeptModels();
};

class SidebarTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tabsHaveTheirTitlesIconsAndSubtitles_data();
    void tabsHaveTheirTitlesIconsAndSubtitles();
    void rawValueMatchesOnlyExactTitles();
    void rowsFollowTheTabsInOrder();
    void exactlyOneRowLooksSelected();
    void topBarFollowsTheTab();
    void liveBadgeIgnoresTheConnection();
    void footerStaysAtTheBottom_data();
    void footerStaysAtTheBottom();
};

class ConnectionCardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cardFollowsTheMonitor_data();
    void cardFollowsTheMonitor();
    void refreshStartsACheckAtOnce();
    void disabledRefreshStartsNoCheck();
    void timerCheckDisablesTheButtonToo();
    void compactViewChecksOnEveryClick();
    void arcTurnsOnlyInTheCheckTheCardAppearedIn();
    void nothingTicksWhileHiddenOrGone();
    void haloBreathesOutAndIn();
    void changedCardDrawsLikeAFreshOne();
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
};
