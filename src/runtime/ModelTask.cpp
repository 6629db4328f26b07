#include "ModelTask.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

namespace vantorel {

namespace {

std::stop_source &shutdownSource()
{
    static std::stop_source source;
    return source;
}

// Runs inside the application object's destructor, on the main thread, before Qt waits for
// the global pool: every task is told to stop and waited for, then the models the tasks let
// go are deleted while their thread can still do it.
void requestShutdown()
{
    shutdownSource().request_stop();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The application object's destructor waits for the global pool, so every worker must
// see the stop before that wait, not after it.
void registerShutdownOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(requestShutdown); });
}

// Whether the posted batch ran; signalled when the last copy of the posted call is
// destroyed, so a call that Qt discards (receiver gone) also wakes the waiting worker.
struct BatchCompletion
{
    std::mutex mutex;
    std::condition_variable_any condition;
    bool finished = false;
    bool ran = false;
};

struct BatchSignal
{
    explicit BatchSignal(std::shared_ptr<BatchCompletion> completion) : completion(std::move(completion)) {}
    BatchSignal(const BatchSignal &) = delete;
    BatchSignal &operator=(const BatchSignal &) = delete;
    std::shared_ptr<BatchCompletion> completion;
    ~BatchSignal()
    {
        {
            const std::lock_guard lock(completion->mutex);
            completion->finished = true;
        }
        completion->condition.notify_all();
    }
};

} // namespace

void releaseModel(QObject *model)
{
    if (model->thread() == QThread::currentThread() && model->thread()->loopLevel() == 0)
        delete model;
    else
        model->deleteLater();
}

std::stop_token ModelTask::shutdownToken()
{
    return shutdownSource().get_token();
}

ModelTask::ModelTask(QObject *model, std::stop_token shutdown)
    : m_model(model)
    , m_shutdownLink(std::move(shutdown), std::function<void()>([this] { m_stop.request_stop(); }))
{
}

void ModelTask::start(QObject *model, std::shared_ptr<void> keepAlive, Work work)
{
    Q_ASSERT(model);
    Q_ASSERT(keepAlive);
    registerShutdownOnce();
    // Long scans hold their thread for minutes; the pool must not make short tasks wait.
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->maxThreadCount() < 32)
        pool->setMaxThreadCount(32);
    pool->start([model, keepAlive = std::move(keepAlive), work = std::move(work)]() mutable {
        {
            ModelTask task(model, shutdownToken());
            work(task);
        }
        work = nullptr;
        keepAlive.reset();
    });
}

bool ModelTask::onMain(std::function<void()> batch)
{
    if (stopRequested())
        return false;
    if (QThread::currentThread() == m_model->thread()) {
        batch();
        return true;
    }
    auto completion = std::make_shared<BatchCompletion>();
    auto signal = std::make_shared<BatchSignal>(completion);
    QMetaObject::invokeMethod(
        m_model,
        [batch = std::move(batch), signal, completion]() {
            batch();
            const std::lock_guard lock(completion->mutex);
            completion->ran = true;
        },
        Qt::QueuedConnection);
    signal.reset();

    std::unique_lock lock(completion->mutex);
    completion->condition.wait(lock, m_stop.get_token(), [&] { return completion->finished; });
    return completion->ran;
}

void ModelTask::postToMain(std::function<void()> batch)
{
    QMetaObject::invokeMethod(m_model, std::move(batch), Qt::QueuedConnection);
}

bool ModelTask::stopRequested() const
{
    return m_stop.stop_requested();
}

bool ModelTask::sleepFor(std::chrono::milliseconds duration) const
{
    std::mutex mutex;
    std::condition_variable_any condition;
    std::unique_lock lock(mutex);
    condition.wait_for(lock, m_stop.get_token(), duration, [] { return false; });
    return !m_stop.stop_requested();
}

} // namespace vantorel
