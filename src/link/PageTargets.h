#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavrion {

// The scratch bytes each page keeps for building commands; the relay zeroes them.
using CommandWorkArea = std::array<std::uint8_t, 200>;

// What the link asks of the main-control page: its reply notices and the run-control
// operations a cycler-state or capture-point reply starts.
class MainControlTarget {
  public:
    virtual ~MainControlTarget() = default;
    virtual CommandWorkArea& WorkArea() = 0;
    virtual void AppendDebugLog(const std::string& message) = 0;
    virtual void OnImageRow() = 0;       // 0x4C9
    virtual void OnStageReply() = 0;     // 0x4CA
    virtual void OnRunStatusReply() = 0; // 0x4CB
    virtual void SetCyclerStateText(const std::string& text) = 0;
    virtual void StopCapturePointPolling() = 0; // timer 2
    virtual void SetTestCyclerCaption(const std::string& caption) = 0;
    virtual void RunEndOfRunAnalysis() = 0;
    virtual void Capture(bool applySettings) = 0;
};

// What the link asks of the imager page.
class ImagerTarget {
  public:
    virtual ~ImagerTarget() = default;
    virtual CommandWorkArea& WorkArea() = 0;
    virtual void OnImagerReply() = 0; // 0x591: temperatures and flash blocks
    // Reads the channel check boxes into ChannelMask and returns it.
    virtual std::uint8_t ReadChannelMask() = 0;
    virtual void ApplyGainAndIntegrationTimes() = 0;
    // Sends the entered integration time of channel index 0-3 times `factor` and returns the
    // factor actually applied.
    virtual float ScaleIntegrationTime(float factor, int channelIndex) = 0;
    // Sends `ms` as the integration time of channel 1-4 (clamped to what the chip takes).
    virtual void SetIntegrationTime(float ms, int channel) = 0;
    virtual bool LargeFrameSelected() const = 0; // 24 x 24 frames instead of 12 x 12
    // Set by the flash-read handler while further flash blocks are expected.
    virtual bool FlashReadPending() const = 0;

    // The settings the cycler page's configuration file keeps. Channels are 1-4.
    virtual std::string IntTimeText(int channel) const = 0;
    // Stores the text as the channel's integration time and shows it in the channel's box.
    virtual void SetIntTimeText(int channel, const std::string& text) = 0;
    virtual bool LowGainChecked() const = 0; // the "Low gain" radio, else "High gain"
    virtual void CheckGainMode(bool low) = 0;
    virtual void SetChannelMask(std::uint8_t mask) = 0;
    // The channel check boxes := ChannelMask.
    virtual void ShowChannelMask() = 0;
};

// What the link asks of the cycler page.
class CyclerTarget {
  public:
    virtual ~CyclerTarget() = default;
    virtual CommandWorkArea& WorkArea() = 0;
    virtual void OnStatusReply() = 0;       // 0x52D
    virtual void OnPidReply() = 0;          // 0x52E
    virtual void OnSettingsReply() = 0;     // 0x52F: LED values, close temperature
    virtual void OnOvershootReply() = 0;    // 0x530
    virtual void OnRamDataReply() = 0;      // 0x532
    virtual void RamDataStep() = 0;         // sends the next RAM data request, if any
    virtual void PollCyclerStateOnce() = 0; // 0x531
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

} // namespace tavrion
