#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ports/Toolkit.h"

namespace tavrion {

// The toolkit of tavrion-cli: message boxes become lines on stderr, a question gets the answer
// the command line gave it or the safe one (Cancel, No), choosers return the file the command
// names, and timers tick in real time in a plain event loop on the one thread.
class ConsoleToolkit : public Toolkit {
  public:
    // Answers to the questions whose text is the key; other questions get the safe answer.
    std::map<std::string, MessageAnswer> answers;
    // Answers to the questions asked by identifier; others get the safe answer.
    std::map<Question, MessageAnswer> questionAnswers;
    // What every file chooser returns; empty: the chooser is cancelled.
    std::string chosenFile;
    // Called before a message box's line is written, e.g. to take a progress bar off its line.
    std::function<void()> beforeMessage;

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon) override;
    MessageAnswer Ask(Question question, const std::string& text, const std::string& caption,
                      MessageButtons buttons, MessageIcon icon) override;
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override;
    // Dialogs need an operator: each is left with Cancel.
    bool RunModal(DialogLogic& dialog) override;
    void CopyToClipboard(const std::string&) override {}
    void StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) override;
    void StopTimer(TimerId timer) override;
    void Wait(int ms) override;
    LocalTime Now() override;
    long long SteadyMilliseconds() override;
    const FileLocations& Locations() override;

    // Fires the timers as they fall due until `done` holds; `done` is asked after every tick
    // and at least every `PollMs` while nothing is due.
    void RunUntil(const std::function<bool()>& done);
    static constexpr int PollMs = 20;

    // The text of the last message box shown.
    const std::string& LastMessage() const { return lastMessage_; }

  private:
    struct Timer {
        TimerId id;
        int periodMs;
        long long dueMs;
        std::function<void()> onTick;
    };
    // Writes the box's line with its answer: `given`, else the safe one.
    MessageAnswer Answer(const std::string& text, MessageButtons buttons,
                         std::optional<MessageAnswer> given);
    // Fires the earliest timer when it is due; false when none was.
    bool FireDueTimer();

    std::vector<Timer> timers_;
    std::string lastMessage_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace tavrion
