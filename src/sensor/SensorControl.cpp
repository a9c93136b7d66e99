/*
 * Turns chip settings into commands, each built in the shared context_.tx and relayed before the
 * next one is built. Register writes carry no chip number, so a change meant for one chip must
 * select it first. LowGainFlag and CurrentIntTime record what was sent; later calls compare
 * against them to leave out needless commands, and a reset puts both back to the chips' reset
 * state.
 */
#include "sensor/SensorControl.h"

#include <algorithm>
#include <cmath>

#include "common/TextConversion.h"
#include "link/RunProgress.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr float MinIntTimeMs = 1.0F;
constexpr float MaxIntTimeMs = 10000.0F;
constexpr float ResetIntTimeMs = 1.0F; // what the chips hold after a reset
constexpr float IntTimeTolerance = 0.01F;
constexpr int DefaultBinning = 0x0F;
constexpr std::uint8_t AllLedsOn = 0x8F;
constexpr std::uint8_t LedsOff = 0x80;
constexpr int LedBlinkMs = 100;

bool IsChip(int chip) {
    return chip >= 1 && chip <= SensorChannels;
}

bool IsChannelIndex(int index) {
    return index >= 0 && index < SensorChannels;
}

std::uint8_t LowByte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::size_t Index(int channelIndex) {
    return static_cast<std::size_t>(channelIndex);
}

const TrimChip& SlotOf(const TrimSet& trim, int chip) {
    return trim.Chips[Index(chip - 1)];
}

} // namespace

SensorControl::SensorControl(PageContext& context, CalibrationState& calibration)
    : context_(context), calibration_(calibration) {}

void SensorControl::Relay(TrimRelayMode mode) {
    RelayTrim(context_, mode);
}

void SensorControl::SelectChip(int chip, TrimRelayMode mode) {
    // Chips count from 1 in the program and from 0 in the command, so chip 4 is sent as 3.
    commands::ChipSelection(context_.tx, LowByte(chip - 1));
    Relay(mode);
}

void SensorControl::SetRegister(commands::SensorRegister reg, int value) {
    commands::RegisterWrite(context_.tx, reg, LowByte(value));
    Relay(RegisterMode);
}

void SensorControl::SetRampgen(int value) {
    SetRegister(commands::SensorRegister::Rampgen, value);
}

void SensorControl::SetRange(int value) {
    SetRegister(commands::SensorRegister::Range, value);
}

void SensorControl::SetV20(int value) {
    SetRegister(commands::SensorRegister::V20, value);
}

void SensorControl::SetV15(int value) {
    SetRegister(commands::SensorRegister::V15, value);
}

void SensorControl::SetBinning(int value) {
    SetRegister(commands::SensorRegister::PixBinning, value);
}

void SensorControl::SetV20ForChip(int value, int chip) {
    SelectChip(chip);
    SetV20(value);
}

// The selection has to go out before the register write, which reaches the chip selected last.
// LowGainFlag is one value for all chips, so it changes even when a single chip is switched.
void SensorControl::SetGainMode(bool low, int chip) {
    if (IsChip(chip))
        SelectChip(chip);
    SetRegister(commands::SensorRegister::Switch, low ? 1 : 0);
    LowGainFlag = low ? 1 : 0;
}

void SensorControl::SetIntegrationTime(float ms, int chip) {
    // The limited value is both sent and remembered: an entry of 65000 goes out, and is stored, as
    // 10000.
    const float sent = std::clamp(ms, MinIntTimeMs, MaxIntTimeMs);
    if (IsChip(chip)) {
        SelectChip(chip);
        CurrentIntTime[Index(chip - 1)] = sent;
    }
    commands::IntegrationTime(context_.tx, sent);
    Relay(IntegrationTimeMode);
}

float SensorControl::ScaleIntegrationTime(float factor, int channelIndex) {
    if (!IsChannelIndex(channelIndex))
        return 1.0F;
    const std::size_t i = Index(channelIndex);
    const float entered = EnteredIntTime(channelIndex);
    // Rounding and clamping can shift the factor: 15 ms times 0.5 is 7.5, sent as 8, so the factor
    // returned is 8 / 15, about 0.53.
    SetIntegrationTime(std::round(entered * factor), channelIndex + 1);
    // An entry of 0 has no ratio to the time sent; the factor then stays neutral.
    IntTimeFactor[i] = entered != 0.0F ? CurrentIntTime[i] / entered : 1.0F;
    return IntTimeFactor[i];
}

void SensorControl::ApplyGainAndIntegrationTimes(bool low) {
    ApplyGain(low);
    for (int channel = 0; channel < SensorChannels; ++channel) {
        const float entered = EnteredIntTime(channel);
        // Compared with the time last sent, so a channel that ScaleIntegrationTime moved goes back
        // to its entered time. An entry outside the limits never equals its clamped time and is
        // sent on each call.
        if (std::abs(CurrentIntTime[Index(channel)] - entered) > IntTimeTolerance)
            SetIntegrationTime(entered, channel + 1);
    }
}

void SensorControl::ResetSensorParameters(bool low) {
    commands::SensorParameterReset(context_.tx);
    Relay(RegisterMode);
    const TrimSet* trim = calibration_.currentTrim;
    if (trim)
        WriteTrimRegisters(*trim);
    // The chips are back in high gain after the reset. Without this, ApplyGain below would compare
    // with the gain from before the reset and could skip a switch that is needed.
    LowGainFlag = 0;
    if (trim)
        WriteHighGainV20(*trim);
    CurrentIntTime.fill(ResetIntTimeMs);
    BlinkLeds();
    // Before the first capture of a run the capture itself applies gain and times.
    if (context_.run.CycleCount == 0)
        return;
    ApplyGain(low);
    // The factors outlive the reset: 100 ms entered with a factor of 0.5 is sent as 50 ms again.
    // They are applied here without rounding and stay unchanged.
    for (int channel = 0; channel < SensorChannels; ++channel)
        SetIntegrationTime(EnteredIntTime(channel) * IntTimeFactor[Index(channel)], channel + 1);
}

void SensorControl::SendFrameSize() {
    commands::FrameSize(context_.tx, FrameSizeSelection == 1);
    Relay(RegisterMode);
}

void SensorControl::ApplyGain(bool low) {
    if ((low ? 1 : 0) == LowGainFlag)
        return;
    LowGainFlag = low ? 1 : 0;
    const TrimSet* trim = calibration_.currentTrim;
    // V20 depends on the gain, so each chip gets the V20 that belongs to the new gain right after
    // its switch. Without a trim only the switch is written.
    for (int chip = 1; chip <= SensorChannels; ++chip) {
        SetGainMode(low, chip);
        if (!trim)
            continue;
        const TrimChip& slot = SlotOf(*trim, chip);
        SetV20ForChip(low ? slot.AutoV20_lg : slot.AutoV20_hg, chip);
    }
}

void SensorControl::WriteTrimRegisters(const TrimSet& trim) {
    for (int chip = 1; chip <= SensorChannels; ++chip) {
        const TrimChip& slot = SlotOf(trim, chip);
        SelectChip(chip);
        SetRampgen(slot.Rampgen);
        SetBinning(DefaultBinning);
        SetRange(slot.Range);
        SetV15(slot.AutoV15);
    }
}

void SensorControl::WriteHighGainV20(const TrimSet& trim) {
    for (int chip = 1; chip <= SensorChannels; ++chip)
        SetV20ForChip(SlotOf(trim, chip).AutoV20_hg, chip);
}

void SensorControl::BlinkLeds() {
    commands::LedSwitch(context_.tx, AllLedsOn);
    Relay(RegisterMode);
    context_.toolkit.Wait(LedBlinkMs);
    commands::LedSwitch(context_.tx, LedsOff);
    Relay(RegisterMode);
}

// Parses the text on each call, so an edited entry counts from the next command on. The index must
// be 0 to 3.
float SensorControl::EnteredIntTime(int channelIndex) const {
    return static_cast<float>(ParseDecimal(IntTimeText[Index(channelIndex)]));
}

} // namespace tavrion
