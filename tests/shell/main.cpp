#include "ConnectionMonitorTest.h"
#include "DataManagerTest.h"
#include "ShellTestServer.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>

namespace {
TestServer *g_server = nullptr;
}

TestServer &shellTestServer()
{
    return *g_server;
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    // Never destroyed: the client's shared connection cache keeps its connections open to
    // the end, and the server would wait out their keep-alive before it stopped.
    g_server = new TestServer;
    // Must happen before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", g_server->baseURL().c_str(), 1);

    int failures = 0;
    {
        ConnectionMonitorTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        DataManagerTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
