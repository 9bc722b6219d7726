#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <mutex>

// Runs `work` on the thread of `context` and waits until it has run. From
// that thread itself it runs at once. The wait is on a standard mutex and
// condition, so that the handing over is seen by the thread checkers too.
// `context` must go on serving its events until the call is done (the run
// controller does while it waits for its worker).
template <class Work>
void CallOnThreadOf(QObject& context, Work work)
{
    if (QThread::currentThread() == context.thread()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            work();
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
            doneChanged.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}
