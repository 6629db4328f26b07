#include "ModelTask.h"

#include "OwnedThreadPool.h"
#include "RequestPool.h"
#include "client/UrlSession.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vantorel {

namespace {

std::stop_source &shutdownSource()
{
    static std::stop_source source;
    return source;
}

// The workers of every model task.
OwnedThreadPool &taskThreads()
{
    // Long scans hold their thread for minutes; short tasks must not wait behind them.
    static auto *threads = new OwnedThreadPool(32, std::chrono::seconds(30)); // outlives every task; see shutdown()
    return *threads;
}

std::atomic<int> &activeTasks()
{
    static std::atomic<int> count{0};
    return count;
}

// Runs inside the application object's destructor, on the main thread.
void shutdownAtApplicationExit()
{
    ModelTask::shutdown();
}

void registerShutdownOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(shutdownAtApplicationExit); });
}

// Whether the posted batch ran; signalled when the posted call is destroyed, so a call
// that is dropped (model gone) also wakes the waiting worker.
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

std::stop_token ModelTask::shutdownToken()
{
    return shutdownSource().get_token();
}

void ModelTask::shutdown()
{
    shutdownSource().request_stop();
    taskThreads().join();
    // No task runs now, so no request slot is lent either.
    RequestPool::shutdownThreads();
    // The models the tasks let go are deleted while their thread can still do it.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int ModelTask::activeCount()
{
    return activeTasks().load();
}

ModelTask::ModelTask(ModelBase *model, std::stop_token shutdown, std::stop_token release)
    : m_model(model)
    , m_shutdownLink(std::move(shutdown), std::function<void()>([this] { m_stop.request_stop(); }))
{
    if (release.stop_possible())
        m_releaseLink.emplace(std::move(release), std::function<void()>([this] { m_stop.request_stop(); }));
}

bool ModelTask::start(ModelBase *model, Work work, Ending ending)
{
    Q_ASSERT(model);
    std::shared_ptr<ModelBase> keepAlive = model->keepAlive();
    if (!keepAlive)
        return false;
    registerShutdownOnce();
    const std::stop_token release = ending == Ending::withOwner ? model->releaseToken() : std::stop_token();
    ++activeTasks();
    taskThreads().start([model, release, keepAlive = std::move(keepAlive), work = std::move(work)]() mutable {
        {
            ModelTask task(model, shutdownToken(), release);
            // A stop ends the task's transfers in flight at once, whatever the network does.
            const RequestStopScope requestStop(task.stopToken());
            work(task);
        }
        work = nullptr;
        keepAlive.reset();
        --activeTasks();
    });
    return true;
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
    m_model->post([batch = std::move(batch), signal, completion]() {
        batch();
        const std::lock_guard lock(completion->mutex);
        completion->ran = true;
    });
    signal.reset();

    std::unique_lock lock(completion->mutex);
    completion->condition.wait(lock, m_stop.get_token(), [&] { return completion->finished; });
    return completion->ran;
}

void ModelTask::postToMain(std::function<void()> batch)
{
    m_model->post(std::move(batch));
}

bool ModelTask::stopRequested() const
{
    return m_stop.stop_requested();
}

} // namespace vantorel
