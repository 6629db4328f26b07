#pragma once

#include "ModelBase.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

namespace vantorel {

// One long operation of a model: runs on a worker thread, writes its state in batches on
// the main thread and keeps the model alive until it has ended. Lives on its worker thread.
class ModelTask
{
public:
    using Work = std::function<void(ModelTask &)>;

    // Whether the work ends when the model's owner lets it go (a scan nobody will see), or
    // runs to its end and then lets the model go (a refresh that saves a snapshot).
    enum class Ending
    {
        withApplication,
        withOwner,
    };

    // Starts `work` on a worker thread, the model kept alive until it has returned. False
    // (nothing started) once the model's owner has let it go.
    static bool start(ModelBase *model, Work work, Ending ending = Ending::withApplication);

    // Runs `batch` on the main thread in the model's context and waits until it has run.
    // False when it never ran: the model is gone or the application is shutting down; the
    // work should then end.
    bool onMain(std::function<void()> batch);
    // Queues `batch` on the main thread without waiting (for the last words of a task).
    void postToMain(std::function<void()> batch);

    // Requested when the application shuts down, and for work ending with its owner when
    // the owner lets the model go.
    bool stopRequested() const;
    std::stop_token stopToken() const { return m_stop.get_token(); }

    // The application-wide stop, requested once when the application object goes away so
    // that no worker keeps the process (or a thread-pool wait) alive.
    static std::stop_token shutdownToken();

    // Stops every task and waits until each worker thread has ended; later tasks start on
    // fresh threads. Runs when the application object goes away, so no worker is still
    // ending while the program's exit handlers run.
    static void shutdown();

    // Tasks started and not yet ended (their work returned and the model let go).
    static int activeCount();

private:
    ModelTask(ModelBase *model, std::stop_token shutdown, std::stop_token release);

    ModelBase *m_model;
    std::stop_source m_stop;
    std::stop_callback<std::function<void()>> m_shutdownLink;
    std::optional<std::stop_callback<std::function<void()>>> m_releaseLink;
};

} // namespace vantorel
