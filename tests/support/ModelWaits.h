#pragma once

#include "runtime/ModelTask.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>

namespace vantorel::test {

// The bound of a wait for a scan, refresh or analysis of the test exchange to end: far beyond
// what any takes on a busy machine, so only one that hangs fails.
inline constexpr int kScanTimeoutMs = 120'000;

// Waits for the scan a scan model runs, if any, to end.
template <typename Model>
bool waitForScanEnd(Model &model)
{
    if (!model.isScanRunning())
        return true;
    QSignalSpy ended(&model, &Model::scanEnded);
    return ended.wait(kScanTimeoutMs);
}

} // namespace vantorel::test

// Waits until no model task runs and deletes the models they let go; a QtTest check, so it
// ends the calling test function when the tasks do not end. Workers wait for main-thread
// batches, so the wait keeps the event loop turning; a model released by a worker is
// deleted through the event loop too.
#define WAIT_FOR_WORKERS()                                                                                       \
    do {                                                                                                         \
        QTRY_COMPARE_WITH_TIMEOUT(vantorel::ModelTask::activeCount(), 0, vantorel::test::kScanTimeoutMs);       \
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);                                    \
    } while (false)
