/*
 * Wraps another toolkit and scales the program's time. Durations going in, for timers and waits,
 * are divided by the speed, while the steady clock read back runs faster by the same factor, so
 * the two agree apart from rounding. The other calls go straight to the inner toolkit.
 */
#include "sim/FastClockToolkit.h"

#include <algorithm>

namespace tavrion::sim {

// A speed below 1 becomes 1, so the division in RealMilliseconds never meets zero.
FastClockToolkit::FastClockToolkit(Toolkit& inner, int speed)
    : inner_(inner), speed_(std::max(1, speed)), startMs_(inner.SteadyMilliseconds()) {}

MessageAnswer FastClockToolkit::ShowMessage(const std::string& text, const std::string& caption,
                                            MessageButtons buttons, MessageIcon icon) {
    return inner_.ShowMessage(text, caption, buttons, icon);
}

MessageAnswer FastClockToolkit::Ask(Question question, const std::string& text,
                                    const std::string& caption, MessageButtons buttons,
                                    MessageIcon icon) {
    return inner_.Ask(question, text, caption, buttons, icon);
}

std::optional<std::string> FastClockToolkit::ChooseFile(const FileChooserRequest& request) {
    return inner_.ChooseFile(request);
}

bool FastClockToolkit::RunModal(DialogLogic& dialog) {
    return inner_.RunModal(dialog);
}

void FastClockToolkit::CopyToClipboard(const std::string& text) {
    inner_.CopyToClipboard(text);
}

void FastClockToolkit::StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) {
    inner_.StartTimer(timer, RealMilliseconds(periodMs), std::move(onTick));
}

void FastClockToolkit::StopTimer(TimerId timer) {
    inner_.StopTimer(timer);
}

void FastClockToolkit::Wait(int ms) {
    inner_.Wait(RealMilliseconds(ms));
}

LocalTime FastClockToolkit::Now() {
    return inner_.Now();
}

long long FastClockToolkit::SteadyMilliseconds() {
    // Only the time since construction is scaled, so the clock sets out from the inner clock's
    // value: with a start of 5000 and speed 10, an inner 5200 reads 7000.
    return startMs_ + (inner_.SteadyMilliseconds() - startMs_) * speed_;
}

const FileLocations& FastClockToolkit::Locations() {
    return inner_.Locations();
}

int FastClockToolkit::RealMilliseconds(int programMs) const {
    if (programMs <= 0)
        return programMs;
    // The division drops the fraction: at speed 10, 25 ms takes 2 ms, and 5 ms would come to 0 but
    // is raised to 1.
    return std::max(1, programMs / speed_);
}

} // namespace tavrion::sim
