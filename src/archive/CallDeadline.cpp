/*
 * One watcher thread sleeps until a call is armed, then until its deadline, and interrupts it
 * unless Disarm came first. Arm replaces the single interrupt and deadline, so one object watches
 * one call at a time.
 */
#include "archive/CallDeadline.h"

namespace tavrion {

CallDeadline::CallDeadline() : watcher_([this] { Watch(); }) {}

CallDeadline::~CallDeadline() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    watcher_.join();
}

void CallDeadline::Arm(std::chrono::milliseconds bound, std::function<void()> interrupt) {
    {
        const std::lock_guard lock(mutex_);
        interrupt_ = std::move(interrupt);
        deadline_ = std::chrono::steady_clock::now() + bound;
    }
    changed_.notify_all();
}

void CallDeadline::Disarm() {
    const std::lock_guard lock(mutex_);
    interrupt_ = nullptr;
}

// The interrupt is called under the lock, so Disarm (and the end of the call) waits for it.
void CallDeadline::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!interrupt_) {
            changed_.wait(lock);
            continue;
        }
        // Checked again after each wake, which may be early or meant for a newly armed call.
        if (std::chrono::steady_clock::now() < deadline_) {
            changed_.wait_until(lock, deadline_);
            continue;
        }
        interrupt_();
        interrupt_ = nullptr;
    }
}

} // namespace tavrion
