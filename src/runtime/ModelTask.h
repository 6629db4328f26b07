#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

namespace vantorel {

// Deletes a model at its last release: at once on its own thread outside an event loop
// (nothing can still be dispatching to it there), else through deleteLater() on its thread.
void releaseModel(QObject *model);

// Makes a model owned by a shared_ptr that releases it with releaseModel(), so a worker
// that holds the model keeps it alive and the last release, on any thread, is safe.
template <typename Model, typename... Args>
std::shared_ptr<Model> makeModel(Args &&...args)
{
    return std::shared_ptr<Model>(new Model(std::forward<Args>(args)...), [](Model *model) { releaseModel(model); });
}

// The model's owning shared_ptr, for a task that must keep it alive; empty while the model is
// being released (its last owner has let go, its deletion is pending), when it should start
// nothing. A model that was never owned through makeModel is a programming error.
template <typename Model>
std::shared_ptr<Model> sharedModel(Model *model)
{
    const std::weak_ptr<Model> weak = model->weak_from_this();
    const std::weak_ptr<Model> none;
    const bool neverOwned = !weak.owner_before(none) && !none.owner_before(weak);
    Q_ASSERT_X(!neverOwned, "vantorel::sharedModel", "own the model through vantorel::makeModel");
    return weak.lock();
}

// One long operation of a model: runs on a worker thread, writes its state in batches on
// the main thread and keeps the model alive until it has ended. Lives on its worker thread.
class ModelTask
{
public:
    using Work = std::function<void(ModelTask &)>;

    // Starts `work` on a worker thread. `keepAlive` (may be empty when the model is not
    // shared-owned) holds the model until the work has returned.
    static void start(QObject *model, std::shared_ptr<void> keepAlive, Work work);

    // Runs `batch` on the main thread in the model's context and waits until it has run.
    // False when it never ran: the model is gone or the application is shutting down; the
    // work should then end.
    bool onMain(std::function<void()> batch);
    // Queues `batch` on the main thread without waiting (for the last words of a task).
    void postToMain(std::function<void()> batch);

    // Requested when the application shuts down or the model is gone.
    bool stopRequested() const;
    std::stop_token stopToken() const { return m_stop.get_token(); }
    // Sleeps for `duration`, less when a stop is requested; false when it was.
    bool sleepFor(std::chrono::milliseconds duration) const;

    // The application-wide stop, requested once when the application object goes away so
    // that no worker keeps the process (or a thread-pool wait) alive.
    static std::stop_token shutdownToken();

private:
    ModelTask(QObject *model, std::stop_token shutdown);

    QObject *m_model;
    std::stop_source m_stop;
    std::stop_callback<std::function<void()>> m_shutdownLink;
};

} // namespace vantorel
