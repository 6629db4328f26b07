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
        QMetaObject::invokeMethod(this, &ModelBase::release, Qt::QueuedConnection);
        return;
    }
    if (m_released)
        return;
    m_released = true;
    stopRepeatingTimer();
    m_release.request_stop();
    released();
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
