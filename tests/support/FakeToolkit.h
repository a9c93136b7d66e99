#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ports/Toolkit.h"

namespace tavrion::testing {

// A toolkit for tests: boxes and choosers answer from a script, and a manual clock drives the
// timers. Every box shown is recorded.
class FakeToolkit : public Toolkit {
  public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    // Answers for the next boxes, in order; an unscripted box answers Ok (or Yes).
    std::deque<MessageAnswer> answers;
    std::deque<std::optional<std::string>> chosenFiles;
    std::vector<Shown> shown;
    std::vector<Question> asked; // the boxes asked by identifier, also in `shown`
    std::vector<FileChooserRequest> fileRequests;
    std::string clipboard;
    LocalTime startTime{2026, 12, 15, 9, 30, 5, 0};

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon) override;
    MessageAnswer Ask(Question question, const std::string& text, const std::string& caption,
                      MessageButtons buttons, MessageIcon icon) override {
        asked.push_back(question);
        return ShowMessage(text, caption, buttons, icon);
    }
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override;
    // Plays the operator of a modal dialog; without it every dialog is cancelled.
    std::function<bool(DialogLogic&)> onModal;
    std::vector<std::string> modalTemplates;
    bool RunModal(DialogLogic& dialog) override {
        modalTemplates.emplace_back(dialog.Template());
        return onModal ? onModal(dialog) : false;
    }
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    void StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) override;
    void StopTimer(TimerId timer) override;
    void Wait(int ms) override { nowMs_ += ms; }
    LocalTime Now() override;
    long long SteadyMilliseconds() override { return nowMs_; }
    // The program and its files sit in the working folder, as the run script puts them, unless
    // the test sets the facts of another layout (an installed program, say).
    const FileLocations& Locations() override;
    std::optional<LocationFacts> locationFacts;

    // Moves the clock on by `ms`, firing each due timer once per period passed.
    void Advance(long long ms);
    bool TimerRunning(TimerId timer) const;
    std::vector<std::string> ShownTexts() const;

  private:
    FileLocations locations_ = FileLocations::InFolder({});
    struct Timer {
        int periodMs;
        long long dueMs;
        std::function<void()> onTick;
    };
    std::vector<std::pair<TimerId, Timer>> timers_;
    long long nowMs_ = 0;
};

} // namespace tavrion::testing
