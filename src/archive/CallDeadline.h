#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavrion {

// Bounds the time of a call that cannot bound itself (a query to a server that stopped
// answering): when the call is still in progress at its deadline, `interrupt` is called from
// a thread of the watch's own, and the call is expected to fail soon after.
class CallDeadline {
  public:
    CallDeadline();
    ~CallDeadline();
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;

    // Runs `call`; `interrupt` is called at most once, and never after `call` returned.
    template <typename Call>
    auto Within(std::chrono::milliseconds bound, std::function<void()> interrupt, Call call) {
        Arm(bound, std::move(interrupt));
        struct Disarming {
            CallDeadline& deadline;
            ~Disarming() { deadline.Disarm(); }
        } disarming{*this};
        return call();
    }

  private:
    void Arm(std::chrono::milliseconds bound, std::function<void()> interrupt);
    void Disarm();
    void Watch();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> interrupt_; // empty when no call is watched
    std::chrono::steady_clock::time_point deadline_;
    bool stopping_ = false;
    std::thread watcher_;
};

} // namespace tavrion
