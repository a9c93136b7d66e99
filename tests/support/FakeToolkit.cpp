/*
 * Scripted answers and a hand-moved clock stand in for the user and for real time. Boxes and
 * choosers log the request first, then take the front of their queue or fall back to a default.
 * Timers hold due times measured against nowMs_, which Advance and Wait move. Wait fires nothing,
 * so a timer it overtakes ticks at the next Advance.
 */
#include "support/FakeToolkit.h"

#include <algorithm>
#include <filesystem>

namespace tavrion::testing {

MessageAnswer FakeToolkit::ShowMessage(const std::string& text, const std::string& caption,
                                       MessageButtons buttons, MessageIcon icon) {
    shown.push_back({text, caption, buttons, icon});
    if (!answers.empty()) {
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

std::optional<std::string> FakeToolkit::ChooseFile(const FileChooserRequest& request) {
    fileRequests.push_back(request);
    if (chosenFiles.empty())
        return std::nullopt;
    auto chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
}

void FakeToolkit::StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) {
    // A restart replaces the old entry, so an id has one timer at most and its first tick is a
    // full period away.
    StopTimer(timer);
    timers_.push_back({timer, Timer{periodMs, nowMs_ + periodMs, std::move(onTick)}});
}

void FakeToolkit::StopTimer(TimerId timer) {
    std::erase_if(timers_, [&](const auto& t) { return t.first == timer; });
}

bool FakeToolkit::TimerRunning(TimerId timer) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t.first == timer; });
}

void FakeToolkit::Advance(long long ms) {
    // With a 300 ms timer started at 0, Advance(700) ticks at 300 and 600 and leaves the clock at
    // 700.
    const long long end = nowMs_ + ms;
    for (;;) {
        // The earliest due timer fires next; a handler may start or stop timers.
        auto next =
            std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
                return a.second.dueMs < b.second.dueMs;
            });
        if (next == timers_.end() || next->second.dueMs > end)
            break;
        // After a Wait past the due time, max keeps the clock from going back. The late tick comes
        // once, and the next is a full period after it.
        nowMs_ = std::max(nowMs_, next->second.dueMs);
        next->second.dueMs = nowMs_ + next->second.periodMs;
        // Copied, because a handler that stops or restarts its own timer destroys the stored
        // function while it runs.
        auto tick = next->second.onTick;
        tick();
    }
    nowMs_ = std::max(nowMs_, end);
}

LocalTime FakeToolkit::Now() {
    LocalTime t = startTime;
    // From 9:30:05, a clock at 61250 ms gives 66 seconds, so 9:31:06 and 250 ms.
    long long seconds = t.second + nowMs_ / 1000;
    t.millisecond = static_cast<int>(nowMs_ % 1000);
    t.second = static_cast<int>(seconds % 60);
    long long minutes = t.minute + seconds / 60;
    t.minute = static_cast<int>(minutes % 60);
    t.hour += static_cast<int>(minutes / 60); // tests stay within one day
    return t;
}

std::vector<std::string> FakeToolkit::ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& s : shown)
        texts.push_back(s.text);
    return texts;
}

const FileLocations& FakeToolkit::Locations() {
    // Asked afresh, as a test may enter its working folder after making the toolkit.
    locations_ = locationFacts ? FileLocations(*locationFacts)
                               : FileLocations::InFolder(std::filesystem::current_path());
    return locations_;
}

} // namespace tavrion::testing
