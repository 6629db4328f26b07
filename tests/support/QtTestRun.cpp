#include "QtTestRun.h"

#include "SanitizerDefaults.h"
#include "TestExchange.h"
#include "client/UrlSession.h"
#include "runtime/ModelTask.h"
#include "runtime/SnapshotCache.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vantorel::test {

namespace {

std::vector<std::pair<std::string, TestFactory>> &registrations()
{
    static std::vector<std::pair<std::string, TestFactory>> all;
    return all;
}

std::vector<void (*)()> &setUps()
{
    static std::vector<void (*)()> all;
    return all;
}

} // namespace

TestRegistration::TestRegistration(const char *name, TestFactory make)
{
    registrations().emplace_back(name, make);
}

TestSetup::TestSetup(void (*setUp)())
{
    setUps().push_back(setUp);
}

void clearPreferences()
{
    QSettings settings(QStringLiteral("Vantorel"), QStringLiteral("Vantorel"));
    settings.clear();
    settings.sync();
}

} // namespace vantorel::test

int main(int argc, char **argv)
{
    using namespace vantorel::test;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Port 9 on loopback is closed: a request to it fails at once.
    qputenv("VANTOREL_API_BASE_URL", "http://127.0.0.1:9");
    QStandardPaths::setTestModeEnabled(true);
    // The test-mode store is shared by every test program of the user; programs that run at
    // the same time must not see each other's snapshots.
    const QTemporaryDir preferences;
    if (!preferences.isValid())
        return 1;
    vantorel::SnapshotStore::setFolder(preferences.path());

    int failures = 0;
    {
        // Outlives the application object and the workers, which end before it does.
        const UrlSessionScope session;
        QApplication application(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Vantorel"));
        QApplication::setApplicationName(QStringLiteral("Vantorel"));
        for (void (*setUp)() : setUps())
            setUp();
        clearPreferences();

        std::vector<std::pair<std::string, TestFactory>> tests = registrations();
        std::sort(tests.begin(), tests.end());
        // A first argument naming a test class ("Class" or "Class::function") runs that class
        // alone, with the QtTest arguments after it (and the function, when named).
        std::vector<char *> arguments(argv, argv + argc);
        std::string only;
        std::string function;
        if (argc > 1 && argv[1][0] != '-') {
            const std::string first = argv[1];
            const size_t separator = first.find("::");
            only = first.substr(0, separator);
            if (separator != std::string::npos)
                function = first.substr(separator + 2);
            arguments.erase(arguments.begin() + 1);
            if (!function.empty())
                arguments.push_back(function.data());
        }
        bool found = only.empty();
        for (const auto &[name, make] : tests) {
            if (!only.empty() && name != only)
                continue;
            found = true;
            const std::unique_ptr<QObject> test = make();
            failures += QTest::qExec(test.get(), int(arguments.size()), arguments.data());
        }
        if (!found) {
            std::fprintf(stderr, "no test class %s in this program\n", only.c_str());
            failures = 1;
        }
        clearPreferences();
        // Workers end and their models go before the application object does.
        vantorel::ModelTask::shutdown();
    }
    // The session has closed its connections: the exchange's threads end at once.
    stopTestExchange();
    return failures == 0 ? 0 : 1;
}
