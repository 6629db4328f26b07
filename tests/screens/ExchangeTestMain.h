#pragma once

#include "support/LocalExchange.h"

#include <QCoreApplication>
#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// The local exchange of this test program; the client's base URL points at it.
inline LocalExchange *&testExchangeSlot()
{
    static LocalExchange *exchange = nullptr;
    return exchange;
}

inline LocalExchange &testExchange()
{
    return *testExchangeSlot();
}

// Removes every stored preference of the isolated test store.
inline void clearTestPreferences()
{
    QSettings settings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel"));
    settings.clear();
    settings.sync();
}

// Starts the local exchange, points the client at it, isolates the preferences store and
// runs each test object; the exit code is non-zero when any failed.
inline int runExchangeTests(int argc, char **argv, LocalExchange::Options options,
                            const std::vector<std::function<std::unique_ptr<QObject>()>> &tests)
{
    QStandardPaths::setTestModeEnabled(true);
    // The test-mode store is shared by every test process of the user; test programs that
    // run at the same time must not see each other's snapshots.
    const QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    QCoreApplication app(argc, argv);
    // Never destroyed: the client's shared connection cache keeps its connections open to
    // the end, and the exchange would wait out their keep-alive before it stopped.
    testExchangeSlot() = new LocalExchange(options);
    // Must happen before the client first reads its base URL.
    setenv("VANTOREL_API_BASE_URL", testExchange().baseURL().c_str(), 1);
    clearTestPreferences();

    int failures = 0;
    for (const auto &make : tests) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    clearTestPreferences();
    return failures == 0 ? 0 : 1;
}
