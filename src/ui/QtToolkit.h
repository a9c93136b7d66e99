#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <QElapsedTimer>
#include <QTimer>

#include "ports/Toolkit.h"

class QWidget;

namespace tavrion::ui {

// The toolkit of the Qt program: real boxes, choosers and dialogs, window timers on the one GUI
// thread, and the system clock.
class QtToolkit : public Toolkit {
  public:
    explicit QtToolkit(FileLocations locations);
    ~QtToolkit() override;

    // The window that owns the boxes once it is on screen.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    // Runs before a box, chooser or dialog takes over, so that the window behind it shows the
    // current state.
    std::function<void()> beforeBlocking;
    // Runs after each timer tick was handled, so that the window shows what the tick changed.
    std::function<void()> afterTick;

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon) override;
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override;
    bool RunModal(DialogLogic& dialog) override;
    void CopyToClipboard(const std::string& text) override;
    void StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) override;
    void StopTimer(TimerId timer) override;
    void Wait(int ms) override;
    LocalTime Now() override;
    long long SteadyMilliseconds() override;
    const FileLocations& Locations() override { return locations_; }

  private:
    class BlockingScope;
    struct WindowTimer {
        QTimer timer;
        std::function<void()> onTick;
    };
    using TimerKey = std::pair<const void*, int>;

    QWidget* BoxOwner() const;
    void Tick(TimerKey key);

    const FileLocations locations_;
    QWidget* owner_ = nullptr;
    // A box shown by a handler runs its own event loop; ticks that fall due meanwhile are
    // dropped, as a window timer's ticks are merged, so that handlers never overlap.
    int blocking_ = 0;
    std::map<TimerKey, std::unique_ptr<WindowTimer>> timers_;
    QElapsedTimer steadyClock_;
};

} // namespace tavrion::ui
