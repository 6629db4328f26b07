#pragma once

#include "runtime/SnapshotCache.h"
#include "support/LocalExchange.h"

#include <QStandardPaths>
#include <QTemporaryDir>

// What a test that is a whole program (its exit is tested) sets up before its application
// object: a preferences store of its own in a temporary folder, which programs running side
// by side never share. Lives as long as main().
class IsolatedPreferences
{
public:
    IsolatedPreferences()
    {
        QStandardPaths::setTestModeEnabled(true);
        vantorel::SnapshotStore::setFolder(m_folder.path());
    }

private:
    QTemporaryDir m_folder;
};

// A local exchange of `contracts` contracts that is never destroyed: the client's request
// threads keep their connections open to the program's end.
inline LocalExchange &keptExchange(int contracts)
{
    LocalExchange::Options options;
    options.contracts = contracts;
    static LocalExchange *exchange = new LocalExchange(options);
    return *exchange;
}
