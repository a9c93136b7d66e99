/*
 * Stands in for a user at the screen: messages go to stderr with answers set beforehand, and
 * timers run inside one loop on the calling thread. ShowMessage and Ask look up an answer by text
 * or by question and hand it to Answer, which records and prints the message. Timers sit in an
 * unsorted list, with due times counted in milliseconds from the toolkit's construction. They tick
 * only while RunUntil is running, because nothing else calls FireDueTimer.
 */
#include "cli/ConsoleToolkit.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "cli/ConsoleLocations.h"

namespace tavrion {

namespace {

// Leaving a question unanswered must never do anything an operator did not ask for.
MessageAnswer SafeAnswer(MessageButtons buttons) {
    // Only YesNo boxes get No; OK-only boxes never come this far, because Answer returns before it
    // needs a default.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

const char* AnswerText(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok:
        return "OK";
    case MessageAnswer::Cancel:
        return "Cancel";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    }
    return "";
}

} // namespace

MessageAnswer ConsoleToolkit::ShowMessage(const std::string& text, const std::string&,
                                          MessageButtons buttons, MessageIcon) {
    // The whole text must match the key, so rewording a message makes its prepared answer stop
    // applying.
    const auto given = answers.find(text);
    return Answer(text, buttons,
                  given != answers.end() ? std::optional(given->second) : std::nullopt);
}

MessageAnswer ConsoleToolkit::Ask(Question question, const std::string& text, const std::string&,
                                  MessageButtons buttons, MessageIcon) {
    const auto given = questionAnswers.find(question);
    return Answer(text, buttons,
                  given != questionAnswers.end() ? std::optional(given->second) : std::nullopt);
}

MessageAnswer ConsoleToolkit::Answer(const std::string& text, MessageButtons buttons,
                                     std::optional<MessageAnswer> given) {
    // Stored before the hook and the output, so LastMessage already gives this text when
    // beforeMessage runs.
    lastMessage_ = text;
    if (beforeMessage)
        beforeMessage();
    if (buttons == MessageButtons::Ok) {
        std::cerr << text << "\n";
        return MessageAnswer::Ok;
    }
    const MessageAnswer answer = given.value_or(SafeAnswer(buttons));
    std::cerr << text << " " << AnswerText(answer) << (given ? "" : " (the safe answer)") << "\n";
    return answer;
}

std::optional<std::string> ConsoleToolkit::ChooseFile(const FileChooserRequest&) {
    if (chosenFile.empty())
        return std::nullopt;
    return chosenFile;
}

bool ConsoleToolkit::RunModal(DialogLogic&) {
    return false;
}

void ConsoleToolkit::StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) {
    // Dropping the old entry first keeps one timer per id, so starting a running timer restarts
    // its period instead of adding a second tick.
    StopTimer(timer);
    timers_.push_back({timer, periodMs, SteadyMilliseconds() + periodMs, std::move(onTick)});
}

void ConsoleToolkit::StopTimer(TimerId timer) {
    std::erase_if(timers_, [&](const Timer& t) { return t.id == timer; });
}

void ConsoleToolkit::Wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LocalTime ConsoleToolkit::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // The tm structure counts years from 1900 and months from zero, hence the two additions.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,       local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(ms)};
}

long long ConsoleToolkit::SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
}

const FileLocations& ConsoleToolkit::Locations() {
    return ConsoleLocations();
}

// Fires at most one timer per call. With a period of 50 ms, a tick due at 100 that fires at 180 is
// next due at 230, so the missed ones are dropped.
bool ConsoleToolkit::FireDueTimer() {
    const auto next =
        std::min_element(timers_.begin(), timers_.end(),
                         [](const Timer& a, const Timer& b) { return a.dueMs < b.dueMs; });
    const long long now = SteadyMilliseconds();
    if (next == timers_.end() || next->dueMs > now)
        return false;
    // A tick that came late is not made up for, as a window timer's is not.
    next->dueMs = now + next->periodMs;
    // The handler may stop or restart timers, so it runs from a copy.
    const auto tick = next->onTick;
    // Nothing may use the iterator from here on, since the handler can add or erase timers and so
    // invalidate it; that is why the new due time is set beforehand.
    tick();
    return true;
}

void ConsoleToolkit::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (FireDueTimer())
            continue;
        // The shortest wait wins: a timer due in 7 ms cuts the 20 ms poll to 7, and one overdue by
        // 5 ms gives -5, which is raised to 0 below.
        long long sleepMs = PollMs;
        for (const Timer& timer : timers_)
            sleepMs = std::min(sleepMs, timer.dueMs - SteadyMilliseconds());
        Wait(static_cast<int>(std::max(0LL, sleepMs)));
    }
}

} // namespace tavrion
