#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/FileLocations.h"

namespace tavrion {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Question, Error, Warning, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No };
// The questions a caller answers for the operator (the command line's options, tests): each is
// told apart by its identifier, never by its words.
enum class Question {
    WriteOtherInstrumentImage, // "Write flash" of an image that names another instrument
    SavePlateWithRun,          // "Save with run": the run's plate file and its archive
};

struct FileChooserRequest {
    bool save = false;
    std::string title;
    // Description and pattern pairs joined and ended by '|': "JSON(*.json)|*.json||".
    std::string filter;
    std::string defaultExtension;
    std::string defaultName;
    bool overwritePrompt = false;
};

struct LocalTime {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// A window timer is named by the window that owns it and its id, as window timers are.
struct TimerId {
    const void* window = nullptr;
    int id = 0;
    bool operator==(const TimerId&) const = default;
};

// The logic of a dialog window; the toolkit shows the window that belongs to its template.
class DialogLogic {
  public:
    virtual ~DialogLogic() = default;
    virtual std::string_view Template() const = 0;
};

// Everything that blocks, asks the operator or depends on the clock. The Qt program shows real
// boxes and choosers; tests script the answers and drive a manual clock.
class Toolkit {
  public:
    virtual ~Toolkit() = default;
    // Blocks until answered. An empty caption leaves the box with the program's default title.
    virtual MessageAnswer ShowMessage(const std::string& text, const std::string& caption = {},
                                      MessageButtons buttons = MessageButtons::Ok,
                                      MessageIcon icon = MessageIcon::None) = 0;
    // A box that asks `question`: shown as ShowMessage shows it, where no one answers for the
    // operator.
    virtual MessageAnswer Ask(Question question, const std::string& text,
                              const std::string& caption, MessageButtons buttons,
                              MessageIcon icon) {
        static_cast<void>(question);
        return ShowMessage(text, caption, buttons, icon);
    }
    // The chosen full path, or nothing when the operator cancels.
    virtual std::optional<std::string> ChooseFile(const FileChooserRequest& request) = 0;
    // Runs a dialog modally; true when the operator leaves it with OK.
    virtual bool RunModal(DialogLogic& dialog) = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
    // Starts (or restarts with the new period) a timer; ticks come on the one thread, never
    // while a handler runs, and never after StopTimer.
    virtual void StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) = 0;
    virtual void StopTimer(TimerId timer) = 0;
    // A plain wait: blocks the thread, delivers nothing.
    virtual void Wait(int ms) = 0;
    virtual LocalTime Now() = 0;
    // Milliseconds on a steady clock, for pacing and the virtual instrument.
    virtual long long SteadyMilliseconds() = 0;
    // Where the program's configuration, trim and data files live.
    virtual const FileLocations& Locations() = 0;
};

} // namespace tavrion
