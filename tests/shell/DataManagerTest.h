/*
 * Declares the DataManager test slots, which QTest runs with init before each one.
 */
#pragma once

#include <QObject>

class DataManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void createsNothingButTheConnectionCheck();
    void forwardsEveryChangeOfEachModelOnce();
    void destructionReleasesTheModels();
    void noModelIsMadeWithoutAClient();
};
