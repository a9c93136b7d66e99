#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "link/Commands.h"
#include "link/PageContext.h"
#include "sensor/CalibrationState.h"
#include "sensor/TrimRelay.h"

namespace tavrion {

inline constexpr int SensorChannels = 4; // channel k is chip k and trim slot k - 1

// The sensor chips' settings as the program last sent them, and the commands that change
// them. The Main control page, the Cycler page and the main window use them through the
// imager page; each command is relayed at once and returns after the instrument's reply.
class SensorControl {
  public:
    SensorControl(PageContext& context, CalibrationState& calibration);

    int LowGainFlag = 0; // gain last sent: 1 low, 0 high; picks the chips' Fpn row
    std::array<std::string, SensorChannels> IntTimeText;                      // as entered, ms
    std::array<float, SensorChannels> CurrentIntTime{1.0F, 1.0F, 1.0F, 1.0F}; // as sent, ms
    std::array<float, SensorChannels> IntTimeFactor{1.0F, 1.0F, 1.0F, 1.0F};  // sent / entered
    std::uint8_t ChannelMask = 1; // bit 0 channel 1 (FAM) .. bit 3 channel 4 (CY5)
    int FrameSizeSelection = 0;   // 0: 12 x 12, 1: 24 x 24

    // Addresses the following per-chip commands to chip 1-4.
    void SelectChip(int chip, TrimRelayMode mode = RegisterMode);
    // Register writes reach the chip selected last.
    void SetRegister(commands::SensorRegister reg, int value);
    void SetRampgen(int value);
    void SetRange(int value);
    void SetV20(int value);
    void SetV15(int value);
    void SetBinning(int value);
    void SetV20ForChip(int value, int chip);
    // A chip outside 1-4 leaves the selection as it is (and no CurrentIntTime changes).
    void SetGainMode(bool low, int chip);
    // Clamps to 1 .. 10000 ms; CurrentIntTime keeps what was sent.
    void SetIntegrationTime(float ms, int chip);
    // Sends the entered time of channel index 0-3 times `factor`, rounded to whole ms, and
    // returns the factor actually applied; other indexes send nothing and return 1.
    float ScaleIntegrationTime(float factor, int channelIndex);
    // The gain chosen on the page, then the entered times of the channels that moved.
    void ApplyGainAndIntegrationTimes(bool low);
    // Resets the chips and writes the current trim's registers; during a run also the gain
    // chosen and the scaled integration times.
    void ResetSensorParameters(bool low);
    void SendFrameSize();

  private:
    void Relay(TrimRelayMode mode);
    void ApplyGain(bool low);
    void WriteTrimRegisters(const TrimSet& trim);
    void WriteHighGainV20(const TrimSet& trim);
    void BlinkLeds();
    float EnteredIntTime(int channelIndex) const;

    PageContext& context_;
    CalibrationState& calibration_;
};

} // namespace tavrion
