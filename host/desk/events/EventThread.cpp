/*
 * Runs the host on one thread: each round of the loop takes at most one queued task, carries it
 * out, then runs the timers that are due and keeps the edits whose time has come. Posters and the
 * loop share the queue and the stop flag under one mutex. It is released before a task runs, so a
 * task may itself post.
 */
#include "host/desk/events/EventThread.h"

#include <chrono>
#include <exception>
#include <iostream>

namespace host::desk {

EventThread::EventThread(Settings settings, Clock& clock, Observer& observer, TimeKeeper* timeKeeper)
    : timeKeeper_(timeKeeper), thread_([this, settings = std::move(settings), &clock, &observer]() mutable {
          run(std::move(settings), clock, observer);
      }) {}

EventThread::~EventThread() { stop(); }

void EventThread::post(Task task, std::string coalescingKey) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Only the last queued task is compared: a move, a press and another move stay three
        // tasks, so the press keeps its place.
        if (!coalescingKey.empty() && !queue_.empty() && queue_.back().coalescingKey == coalescingKey)
            queue_.back().task = std::move(task);
        else
            queue_.push_back({std::move(task), std::move(coalescingKey)});
    }
    wake_.notify_one();
}

void EventThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // A second stop, such as the destructor's after an explicit one, finds nothing to join.
    if (thread_.joinable()) thread_.join();
}

void EventThread::run(Settings settings, Clock& clock, Observer& observer) {
    Runtime runtime(std::move(settings), clock, observer);
    for (;;) {
        Task task;
        if (takeTask(runtime, clock, task)) {
            try {
                if (timeKeeper_ != nullptr) timeKeeper_->beforeTask(runtime);
                task(runtime);
            } catch (const std::exception& failure) {
                std::cerr << "olva desk: a step failed: " << failure.what() << std::endl;
            }
        } else {
            // No task was taken, for a timer or for a stop; the queue is checked again because a
            // task may have been posted in between.
            std::lock_guard lock(mutex_);
            if (stopping_ && queue_.empty()) break;
        }
        if (timeKeeper_ != nullptr)
            timeKeeper_->runDueTimers(runtime);
        else
            runtime.runDueTimers();
        keepDueEdits(runtime, clock);
    }
}

// The unsaved edits due to be kept by the person's time, which a stepped clock may lag.
void EventThread::keepDueEdits(Runtime& runtime, Clock& clock) {
    const auto due = runtime.nextEditKeeping();
    if (!due) return;
    const std::int64_t wait = timeKeeper_ != nullptr ? timeKeeper_->millisecondsUntil(*due) : *due - clock.now();
    if (wait <= 0) runtime.keepDueEdits(*due);
}

bool EventThread::takeTask(Runtime& runtime, Clock& clock, Task& task) {
    std::optional<std::int64_t> due = runtime.nextTimerDue();
    // The earlier of the two bounds the wait: a timer due at 500 and edits due at 300 give 300.
    if (const auto keeping = runtime.nextEditKeeping(); keeping && (!due || *keeping < *due)) due = keeping;
    std::unique_lock lock(mutex_);
    auto ready = [this] { return stopping_ || !queue_.empty(); };
    if (due) {
        const std::int64_t wait = timeKeeper_ != nullptr ? timeKeeper_->millisecondsUntil(*due) : *due - clock.now();
        if (wait > 0) wake_.wait_for(lock, std::chrono::milliseconds(wait), ready);
    } else {
        wake_.wait(lock, ready);
    }
    // When something is already due there is no wait, yet a queued task still goes first and the
    // timers follow it.
    if (queue_.empty()) return false;
    task = std::move(queue_.front().task);
    queue_.pop_front();
    return true;
}

}  // namespace host::desk
