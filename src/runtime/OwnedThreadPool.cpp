#include "OwnedThreadPool.h"

#include <QThreadPool>

#include <utility>

namespace vantorel {

OwnedThreadPool::OwnedThreadPool(int maxThreads, int expiryMs) : m_maxThreads(maxThreads), m_expiryMs(expiryMs) {}

QThreadPool *OwnedThreadPool::pool()
{
    const std::lock_guard lock(m_mutex);
    if (!m_pool) {
        m_pool = new QThreadPool;
        m_pool->setMaxThreadCount(m_maxThreads);
        m_pool->setExpiryTimeout(m_expiryMs);
    }
    return m_pool;
}

void OwnedThreadPool::join()
{
    QThreadPool *pool = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        pool = std::exchange(m_pool, nullptr);
    }
    if (pool) {
        pool->waitForDone();
        // Deleting the pool joins its threads.
        delete pool;
    }
}

} // namespace vantorel
