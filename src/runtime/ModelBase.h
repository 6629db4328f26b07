#pragma once

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <utility>

class QTimer;

namespace vantorel {

// What every model shares: it is owned through makeModel(), its owner's last release is an
// event the model hears (released()), and from then on it starts nothing: no task, no timer.
// Work already running may hold the model alive until it ends; work that should end with
// the owner watches releaseToken(). Lives on the main thread.
class ModelBase : public QObject, public std::enable_shared_from_this<ModelBase>
{
    Q_OBJECT

public:
    explicit ModelBase(QObject *parent = nullptr);
    ~ModelBase() override;

    // True once the owner has let the model go.
    bool isReleased() const { return m_released; }

    // Requested when the owner lets the model go.
    std::stop_token releaseToken() const { return m_release.get_token(); }

    // The model kept alive for a task; empty once released (the task should not start) and
    // for a model not owned through makeModel().
    std::shared_ptr<ModelBase> keepAlive();

    // Tells the model its owner has let it go: timers stop, releaseToken() is requested,
    // then released() runs. Called by makeModel()'s owning pointer; once only.
    void release();

    // Runs `batch` on the model's thread from its event loop, in the order posted and after
    // the events posted before it. Dropped (destroyed on the model's thread, never run) when
    // the model goes first. Safe from any thread. The batch passes under a lock of the
    // program's own and the queued call that wakes the model's thread is made by Qt from a
    // name, so nothing the poster wrote travels inside Qt's queue: Qt orders the hand-over
    // too, but ThreadSanitizer cannot see inside Qt.
    void post(std::function<void()> batch);

protected:
    // What a model does besides the common stop when its owner lets it go.
    virtual void released() {}

    // A repeating timer calling `fire` every `interval` on the main thread; it never fires
    // after release. Replaces the model's earlier repeating timer, if any.
    void startRepeatingTimer(std::chrono::milliseconds interval, std::function<void()> fire);
    void stopRepeatingTimer();

private slots:
    // Runs the oldest posted batch.
    void runPostedBatch();

private:
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
    std::stop_source m_release;
    QTimer *m_timer = nullptr;
    bool m_released = false;
};

// Deletes a model once nothing holds it: at once on its own thread outside an event loop
// (nothing can still be dispatching to it there), else through deleteLater() on its thread.
void deleteModel(QObject *model);

// Makes a model for an owner (a screen, DataManager, a test). The owner's pointer is the
// model's owner: its last copy releases the model (ModelBase::release()). Tasks keep the
// object itself alive through ModelBase::keepAlive(); it is deleted when the owner and
// every task have let go, on any thread.
template <typename Model, typename... Args>
std::shared_ptr<Model> makeModel(Args &&...args)
{
    std::shared_ptr<Model> object(new Model(std::forward<Args>(args)...), [](Model *model) { deleteModel(model); });
    Model *raw = object.get();
    return std::shared_ptr<Model>(raw, [object = std::move(object)](Model *model) mutable {
        model->release();
        object.reset();
    });
}

// The model kept alive for a task, as its own type; empty once released.
template <typename Model>
std::shared_ptr<Model> sharedModel(Model *model)
{
    return std::static_pointer_cast<Model>(model->keepAlive());
}

} // namespace vantorel
