#pragma once
// The host's one event thread. The Runtime lives on it from construction to destruction; every
// other thread reaches the host only by posting a task, and the tasks run one at a time in
// the order they were posted. Between tasks the thread runs the timers that have fallen due,
// waiting for the next one on the host's clock.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "host/runtime/Runtime.h"

namespace host::desk {

// How the host on the thread keeps its time, when it does not simply run its timers by its
// clock (SessionRecorder, on the desk's stepped clock).
class TimeKeeper {
public:
    virtual ~TimeKeeper() = default;
    // Before each task.
    virtual void beforeTask(Runtime& runtime) = 0;
    // After each task, and when the thread woke for a timer: runs the timers due by now.
    virtual void runDueTimers(Runtime& runtime) = 0;
    // How long the thread may wait for a task before the timer due at due must run.
    virtual std::int64_t millisecondsUntil(std::int64_t due) = 0;
};

class EventThread {
public:
    using Task = std::function<void(Runtime&)>;

    // The clock, the observer and the time keeper must outlive the thread.
    EventThread(Settings settings, Clock& clock, Observer& observer, TimeKeeper* timeKeeper = nullptr);
    // Stops the thread as stop() does.
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Queues a task. A task with a coalescing key replaces the last queued task when that has
    // the same key and has not started: a run of pointer moves becomes the latest move, so a
    // slow step never leaves a backlog of stale positions, and the order of everything else
    // stays as it was posted.
    void post(Task task, std::string coalescingKey = {});

    // Runs the tasks already queued, then ends the thread; the Runtime closes its forms (writing
    // their edits) on the thread before it goes. Posting after stop does nothing.
    void stop();

private:
    struct QueuedTask {
        Task task;
        std::string coalescingKey;
    };

    void run(Settings settings, Clock& clock, Observer& observer);
    // The next task, or nothing when the thread should look at its timers (one fell due, or
    // a wait for one ended) or stop.
    bool takeTask(Runtime& runtime, Clock& clock, Task& task);
    void keepDueEdits(Runtime& runtime, Clock& clock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QueuedTask> queue_;
    bool stopping_ = false;
    TimeKeeper* timeKeeper_ = nullptr;
    std::thread thread_;  // last: starts once the members it uses exist
};

}  // namespace host::desk
