/*
 * Runs the shell view test classes one after another in a single program, with one QApplication
 * and one local exchange. Standard paths are put in test mode, and the exchange's base URL is
 * exported before anything reads it. The exit status is 1 when any test failed.
 */
#include "ShellViewsEnvironment.h"
#include "app/VantorelApp.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>

namespace {
LocalExchange *g_exchange = nullptr;
}

LocalExchange &localExchange()
{
    return *g_exchange;
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    LocalExchange exchange;
    g_exchange = &exchange;
    // Must happen before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", exchange.baseURL().c_str(), 1);
    QApplication app(argc, argv);
    VantorelApp::setUpApplication();

    int failures = 0;
    {
        WindowTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        SidebarTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        ConnectionCardTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        SettingsViewTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    // localExchange must not be called after this point, since the exchange is about to go out of
    // scope.
    g_exchange = nullptr;
    return failures == 0 ? 0 : 1;
}
