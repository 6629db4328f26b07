#include "MarketOverviewViewTests.h"
#include "screens/ExchangeTestMain.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The test-mode store is shared by every test program of the user; other programs
    // clearing it must not reach into this one's snapshots.
    QTemporaryDir preferences;
    if (!preferences.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferences.path());
    // Never destroyed: the client's shared connection cache keeps its connections open to
    // the end, and the exchange would wait out their keep-alive before it stopped.
    testExchangeSlot() = new LocalExchange;
    // Must happen before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", testExchange().baseURL().c_str(), 1);
    clearTestPreferences();

    int failures = 0;
    {
        MarketOverviewFormatTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        TopDailyGainersCardTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        HighVolumeContractsCardTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        MarketTrendStatsCardTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        MarketOverviewWelcomeViewTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        MarketOverviewViewTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    clearTestPreferences();
    return failures == 0 ? 0 : 1;
}
