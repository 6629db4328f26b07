#pragma once

#include <QKeySequence>
#include <QList>

// The keys that refresh a shown result list: the desktop's standard Refresh key, F5 and Ctrl+R.
// Main thread (the standard key is read from the platform theme).
namespace RefreshShortcuts {

QList<QKeySequence> keys();

} // namespace RefreshShortcuts
