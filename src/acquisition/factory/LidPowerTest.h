#pragma once

#include <cstdint>

#include "link/PageContext.h"

namespace tavrion {

class FactoryLog;
class FactoryRecorder;

// "Test Lid and main power": while its box is checked, asks the main board every 300 ms for
// the lid switch and the main power, and logs each reply with how many times the lid was
// closed and the power came back.
class LidPowerTest {
  public:
    // The timer belongs to `window`.
    LidPowerTest(PageContext& context, FactoryLog& log, const void* window);

    static constexpr int PollTimer = 4;

    // Unchecking the box after it was checked ends a session, which the recorder is told of.
    void SetChecked(bool checked);
    void SetRecorder(FactoryRecorder* recorder) { recorder_ = recorder; }
    void OnPollTick(); // timer 4
    // The lid and power reply's flags: bit 0 lid open, bit 1 main power off.
    void OnReply(std::uint8_t flags);

    bool LidOpen = false;
    int LidCloseCount = 0;
    bool MainPowerOn = true;
    int PowerOnCount = 0;

  private:
    PageContext& context_;
    FactoryLog& log_;
    const void* window_;
    FactoryRecorder* recorder_ = nullptr;
    bool polling_ = false;
};

} // namespace tavrion
