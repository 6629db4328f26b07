/*
 * Starts from the platform's bindings, then appends each key from `always` that is not already
 * present, in the order given.
 */
#include "StandardShortcuts.h"

QList<QKeySequence> standardShortcuts(QKeySequence::StandardKey key, std::initializer_list<QKeySequence> always)
{
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(key);
    for (const QKeySequence &extra : always) {
        if (!shortcuts.contains(extra))
            shortcuts.append(extra);
    }
    return shortcuts;
}
