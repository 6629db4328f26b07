#pragma once

#include "runtime/SnapshotCache.h"

#include <QStandardPaths>
#include <QTemporaryDir>

// What a test that is a whole program (its exit is tested) sets up before its application
// object: a preferences store of its own in a temporary folder, which programs running side
// by side never share. Lives as long as main().
//
// Its local exchange is made after the preferences and before the HTTP session
// (UrlSessionScope): the session closes every connection to the exchange when it ends, and
// the exchange's destruction then joins every thread it served them on, before the program's
// exit handlers tear down the statics those threads use.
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
