#include "RefreshShortcuts.h"

namespace RefreshShortcuts {

QList<QKeySequence> keys()
{
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(QKeySequence::Refresh);
    for (const QKeySequence &extra : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        if (!shortcuts.contains(extra))
            shortcuts.append(extra);
    }
    return shortcuts;
}

} // namespace RefreshShortcuts
