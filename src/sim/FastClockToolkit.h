#pragma once

#include "ports/Toolkit.h"

namespace tavrion::sim {

// The fastest clock a command line may ask for; far beyond the pace any program keeps.
inline constexpr int FastestClock = 10000;

// The program's toolkit with its clock run `speed` times faster: timers, waits and the steady
// clock, so that the program polls, times out and judges the ramps of a sped-up virtual
// instrument as it would those of the instrument at its own pace. Boxes, choosers and the time
// of day pass through unchanged.
class FastClockToolkit : public Toolkit {
  public:
    FastClockToolkit(Toolkit& inner, int speed);

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageButtons buttons, MessageIcon icon) override;
    MessageAnswer Ask(Question question, const std::string& text, const std::string& caption,
                      MessageButtons buttons, MessageIcon icon) override;
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override;
    bool RunModal(DialogLogic& dialog) override;
    void CopyToClipboard(const std::string& text) override;
    void StartTimer(TimerId timer, int periodMs, std::function<void()> onTick) override;
    void StopTimer(TimerId timer) override;
    void Wait(int ms) override;
    LocalTime Now() override;
    long long SteadyMilliseconds() override;
    const FileLocations& Locations() override;

  private:
    // The real milliseconds that `programMs` of the program's time take, at least 1 for any
    // positive time so that a short timer never spins.
    int RealMilliseconds(int programMs) const;

    Toolkit& inner_;
    const int speed_;
    const long long startMs_;
};

} // namespace tavrion::sim
