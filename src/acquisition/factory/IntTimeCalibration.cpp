/*
 * Calibrates the integration times of the selected channels in timed steps. Start sets each to 1
 * ms and starts a timer; each tick captures once, reads every selected channel's largest well
 * value and moves its time towards the target. After 16 steps Finish writes the times into the
 * boxes, stops the timer, and judges, records and shows the result. Times carries over between
 * ticks, while the maxima belong to the latest tick only.
 */
#include "acquisition/factory/IntTimeCalibration.h"

#include "acquisition/factory/CalibrationArithmetic.h"
#include "acquisition/factory/FactoryLog.h"
#include "acquisition/factory/FactoryRecorder.h"
#include "common/TextFormat.h"
#include "link/CommandRelay.h"
#include "link/PageTargets.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr int StepPeriodMs = 1000;
constexpr int RefreshMaskMode = 6;
constexpr int Channels = 4;
constexpr float StartTimeMs = 1.0F;

std::size_t Index(int channel) {
    return static_cast<std::size_t>(channel - 1);
}

bool Selected(std::uint8_t mask, int channel) {
    // Channel 1 is bit 0, so a mask of 5 selects channels 1 and 3.
    return (mask >> (channel - 1) & 1U) != 0;
}

} // namespace

IntTimeCalibration::IntTimeCalibration(PageContext& context, MainControlTarget& page,
                                       FactoryLog& log, const void* window, CalibrationWells wells)
    : context_(context), page_(page), log_(log), window_(window), wells_(wells) {}

void IntTimeCalibration::Start() {
    const std::uint8_t mask = RefreshChannelMask();
    for (int channel = 1; channel <= Channels; ++channel) {
        if (!Selected(mask, channel))
            continue;
        Times[Index(channel)] = StartTimeMs;
        if (imager_ == nullptr)
            continue;
        // Comes before the start time is set, so that 1 ms is the last time this channel's turn
        // sends.
        imager_->ApplyGainAndIntegrationTimes();
        imager_->SetIntegrationTime(StartTimeMs, channel);
        imager_->SetIntTimeText(channel, "1.0");
    }
    // Pressed again while calibrating, the calibration starts over.
    stepCount_ = 0;
    context_.toolkit.StartTimer({window_, StepTimer}, StepPeriodMs, [this] { OnStepTick(); });
}

void IntTimeCalibration::OnStepTick() {
    // With false the capture does not apply the page's gain and times, which leaves the times set
    // by the previous step in use.
    page_.Capture(false);
    ++stepCount_;
    // Cleared on each tick, so a channel without a value in the last step ends with none instead
    // of an older maximum.
    maxima_ = {};
    const std::uint8_t mask = RefreshChannelMask();
    for (int channel = 1; channel <= Channels; ++channel)
        if (Selected(mask, channel))
            Step(channel);
    if (stepCount_ >= CalibrationSteps)
        Finish();
}

void IntTimeCalibration::Step(int channel) {
    const auto maximum = LatestWellMaximum(wells_.wells, channel, wells_.nWells);
    if (!maximum)
        return; // the capture brought no frame of the channel
    float& time = Times[Index(channel)];
    // From 1 ms, a maximum of 500 gives 1 + 1500 * 0.0033 = 5.95 ms, which the next tick's capture
    // uses.
    time = NextCalibrationTime(time, *maximum);
    if (imager_ != nullptr)
        imager_->SetIntegrationTime(time, channel);
    const std::string line =
        Format("Ch: %d, Max read: %d, int time: %0.2f, gain: %0.2f", channel, *maximum,
               static_cast<double>(time), *maximum / static_cast<double>(time));
    log_.AppendDebugLog(line);
    // The count was raised before this call, so it equals 16 in the last step; the report gets
    // that step's lines, the debug log those of every step.
    if (stepCount_ == CalibrationSteps)
        log_.AppendReport(line);
    maxima_[Index(channel)] = maximum;
}

void IntTimeCalibration::Finish() {
    stepCount_ = 0;
    // The selection is read afresh, so a channel deselected by now gets neither a box text nor a
    // record entry.
    const std::uint8_t mask = RefreshChannelMask();
    for (int channel = 1; channel <= Channels; ++channel)
        if (imager_ != nullptr && Selected(mask, channel))
            imager_->SetIntTimeText(channel, CalibratedIntTimeText(Times[Index(channel)]));
    log_.AppendDebugLog("Int Time Calibration Done");
    // Stopped before the verdict's box opens, so no further step can start while it waits.
    context_.toolkit.StopTimer({window_, StepTimer});
    const bool pass = OpticalSystemPasses();
    // Recorded before the verdict's box, which waits for the operator.
    Record(mask, pass);
    const std::string verdict = pass ? "Optical system test pass!" : "Optical system test fail!";
    context_.toolkit.ShowMessage(verdict);
    log_.AppendReport(verdict);
}

// Channel 1 decides; a calibration that did not image channel 1 cannot pass.
bool IntTimeCalibration::OpticalSystemPasses() {
    const std::optional<int>& channel1 = maxima_[0];
    if (!channel1)
        log_.AppendDebugLog("Optical system test reads channel 1, which was not imaged");
    return channel1 && OpticalTestPasses(*channel1, Times[0]);
}

void IntTimeCalibration::Record(std::uint8_t mask, bool opticalPassed) {
    if (recorder_ == nullptr)
        return;
    CalibrationResult result{{}, opticalPassed};
    for (int channel = 1; channel <= Channels; ++channel)
        if (Selected(mask, channel))
            result.channels.push_back({channel, Times[Index(channel)], maxima_[Index(channel)]});
    recorder_->CalibrationFinished(result, context_.toolkit.Now());
}

std::uint8_t IntTimeCalibration::RefreshChannelMask() {
    // The flag tells the relay what to do, so it must be set before the call, and the mask is read
    // only afterwards.
    context_.relay.GraphicFlag = RefreshMaskMode;
    context_.relay.OnGraphicRelay();
    return context_.relay.ChannelMask;
}

} // namespace tavrion
