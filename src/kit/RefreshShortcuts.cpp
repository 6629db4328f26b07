/*
 * Hands the standard Refresh key and the F5 and Ctrl+R fallbacks to standardShortcuts.
 */
#include "RefreshShortcuts.h"

#include "StandardShortcuts.h"

namespace RefreshShortcuts {

QList<QKeySequence> keys()
{
    return standardShortcuts(QKeySequence::Refresh, {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
}

} // namespace RefreshShortcuts
