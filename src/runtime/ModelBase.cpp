#include "ModelBase.h"

#include <QThread>
#include <QTimer>

namespace vantorel {

ModelBase::ModelBase(QObject *parent) : QObject(parent)
{
}

ModelBase::~ModelBase()
{
    m_release.request_stop();
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(m_postedMutex);
        dropped.swap(m_posted);
    }
}

std::shared_ptr<ModelBase> ModelBase::keepAlive()
{
    if (m_released)
        return nullptr;
    return weak_from_this().lock();
}

void ModelBase::release()
{
    if (QThread::currentThread() != thread()) {
        // Timers and published state belong to the model's own thread.
        post([this] { release(); });
        return;
    }
    if (m_released)
        return;
    m_released = true;
    stopRepeatingTimer();
    m_release.request_stop();
    released();
}

void ModelBase::post(std::function<void()> batch)
{
    {
        const std::lock_guard lock(m_postedMutex);
        m_posted.push_back(std::move(batch));
    }
    // One queued call per batch: each runs in its place among the events posted around it.
    QMetaObject::invokeMethod(this, "runPostedBatch", Qt::QueuedConnection);
}

void ModelBase::runPostedBatch()
{
    std::function<void()> batch;
    {
        const std::lock_guard lock(m_postedMutex);
        if (m_posted.empty())
            return;
        batch = std::move(m_posted.front());
        m_posted.pop_front();
    }
    batch();
}

void ModelBase::startRepeatingTimer(std::chrono::milliseconds interval, std::function<void()> fire)
{
    stopRepeatingTimer();
    if (m_released)
        return;
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, [this, fire = std::move(fire)] {
        if (!m_released)
            fire();
    });
    m_timer->start();
}

void ModelBase::stopRepeatingTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Not deleted here: the timer may be the sender whose signal is being delivered.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void deleteModel(QObject *model)
{
    if (model->thread() == QThread::currentThread() && model->thread()->loopLevel() == 0)
        delete model;
    else
        model->deleteLater();
}

} // namespace vantorel
