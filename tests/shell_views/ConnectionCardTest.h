/*
 * Declares the Qt Test slots for the connection card tests. Qt Test runs init before each slot and
 * cleanup after it, and runs cardFollowsTheMonitor once for each row that its _data slot adds.
 */
#pragma once

#include <QObject>

class ConnectionCardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cardFollowsTheMonitor_data();
    void cardFollowsTheMonitor();
    void refreshStartsACheckAtOnce();
    void runThatFindsTheExchangeGoneChecksAtOnce();
    void disabledRefreshStartsNoCheck();
    void timerCheckDisablesTheButtonToo();
    void compactViewChecksOnEveryClick();
    void textsAndButtonFollowTheStateChangeCurve();
    void arcTurnsInEveryCheck();
    void nothingTicksWhileHiddenOrGone();
    void stateChangeHoldsStillWhileHidden();
    void haloBreathesOutAndIn();
    void changedCardDrawsLikeAFreshOne();
};
