/*
 * Coalesces schedule() calls into one queued call of the stored function.
 */
#include "BatchedUpdate.h"

BatchedUpdate::BatchedUpdate(QObject *owner, std::function<void()> apply) : QObject(owner), m_apply(std::move(apply))
{
}

void BatchedUpdate::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so `apply` may schedule another pass.
            m_scheduled = false;
            m_apply();
        },
        Qt::QueuedConnection);
}
