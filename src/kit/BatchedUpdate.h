#pragma once

#include <QObject>

#include <functional>

// One redraw per batch of model announcements: a model announces each field of a batch on
// its own, and a screen that redrew on each would show states between two fields (such as a
// welcome view between the end of loading and the mark of a result). schedule() asks for one
// call of `apply` once the current batch is over; more requests meanwhile add nothing.
// Main thread, owned by the screen it updates.
class BatchedUpdate : public QObject
{
public:
    BatchedUpdate(QObject *owner, std::function<void()> apply);

    void schedule();

private:
    std::function<void()> m_apply;
    bool m_scheduled = false;
};
