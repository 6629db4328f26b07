/*
 * Declares the Qt Test slots for the connection monitor: init runs before each test, and each
 * _data slot supplies the table rows of the test whose name it extends.
 */
#pragma once

#include <QObject>

class ConnectionMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void isCheckingUntilTheFirstAnswer();
    void statusFollowsThePingAnswer_data();
    void statusFollowsThePingAnswer();
    void everyCheckAnnouncesCheckingAndItsResult();
    void timerChecksAgainAfterEachInterval();
    void pingThatFinishesLastDecides();
    void releasedWhileCheckingIsDeletedAfterTheCheck();
    void refusedPingPausesEveryRequest_data();
    void refusedPingPausesEveryRequest();
};
