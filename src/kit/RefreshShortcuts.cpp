#include "RefreshShortcuts.h"

QList<QKeySequence> standardShortcuts(QKeySequence::StandardKey key, std::initializer_list<QKeySequence> always)
{
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(key);
    for (const QKeySequence &extra : always) {
        if (!shortcuts.contains(extra))
            shortcuts.append(extra);
    }
    return shortcuts;
}

namespace RefreshShortcuts {

QList<QKeySequence> keys()
{
    return standardShortcuts(QKeySequence::Refresh, {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
}

} // namespace RefreshShortcuts
