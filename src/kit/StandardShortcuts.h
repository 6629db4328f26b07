#pragma once

#include <QKeySequence>
#include <QList>

#include <initializer_list>

// The keys of a command: the desktop's standard keys for it, then `always`, the keys a user
// expects whatever the desktop says. Main thread (the standard keys are read from the
// platform theme).
QList<QKeySequence> standardShortcuts(QKeySequence::StandardKey key, std::initializer_list<QKeySequence> always);
