#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/PageTargets.h"

namespace tavrion::testing {

// Page stand-ins for the link's tests: every notice and operation is recorded by name.
struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
};

class RecordingMainControl : public MainControlTarget {
  public:
    explicit RecordingMainControl(CallLog& log) : log_(log) {}
    CommandWorkArea work{};
    // Kept apart from the call log, so debug lines do not disturb a check of the calls.
    std::vector<std::string> debugLog;
    CommandWorkArea& WorkArea() override { return work; }
    void AppendDebugLog(const std::string& m) override { debugLog.push_back(m); }
    void OnImageRow() override { log_.Add("0x4C9"); }
    void OnStageReply() override { log_.Add("0x4CA"); }
    void OnRunStatusReply() override { log_.Add("0x4CB"); }
    void SetCyclerStateText(const std::string& t) override { log_.Add("state text " + t); }
    void StopCapturePointPolling() override { log_.Add("stop timer 2"); }
    void SetTestCyclerCaption(const std::string& c) override { log_.Add("caption " + c); }
    void RunEndOfRunAnalysis() override { log_.Add("end-of-run analysis"); }
    void Capture(bool applySettings) override {
        log_.Add(applySettings ? "Capture(apply settings)" : "Capture");
    }

  private:
    // Not owned: the log has to outlive the page.
    CallLog& log_;
};

class RecordingImager : public ImagerTarget {
  public:
    explicit RecordingImager(CallLog& log) : log_(log) {}
    CommandWorkArea work{};
    // The low four bits are set at first. ReadChannelMask returns this value and SetChannelMask
    // replaces it without a log entry.
    std::uint8_t mask = 0x0F;
    int pendingBlocks = 0; // flash blocks still expected
    CommandWorkArea& WorkArea() override { return work; }
    void OnImagerReply() override {
        log_.Add("0x591");
        // Each reply takes one block off and stops at zero. With 2 pending, FlashReadPending turns
        // false after the second reply.
        if (pendingBlocks > 0)
            --pendingBlocks;
    }
    std::uint8_t ReadChannelMask() override {
        log_.Add("ReadChannelMask");
        return mask;
    }
    void ApplyGainAndIntegrationTimes() override { log_.Add("ApplyGainAndIntegrationTimes"); }
    float ScaleIntegrationTime(float factor, int channelIndex) override {
        log_.Add("ScaleIntegrationTime " + std::to_string(channelIndex));
        // The factor comes back unscaled and is not logged; only the channel index is.
        return factor;
    }
    void SetIntegrationTime(float ms, int channel) override {
        // The log puts the channel first, though it is the second argument, and std::to_string
        // writes six decimals: 20 ms on channel 1 reads "SetIntegrationTime 1 20.000000".
        log_.Add("SetIntegrationTime " + std::to_string(channel) + " " + std::to_string(ms));
    }
    bool LargeFrameSelected() const override { return false; }
    bool FlashReadPending() const override { return pendingBlocks > 0; }
    // Stays empty whatever SetIntTimeText was given, since that call is only logged.
    std::string IntTimeText(int) const override { return {}; }
    void SetIntTimeText(int channel, const std::string& text) override {
        log_.Add("SetIntTimeText " + std::to_string(channel) + " " + text);
    }
    // A fixed answer, which CheckGainMode(true) does not change.
    bool LowGainChecked() const override { return false; }
    void CheckGainMode(bool low) override { log_.Add(low ? "Low gain" : "High gain"); }
    void SetChannelMask(std::uint8_t m) override { mask = m; }
    void ShowChannelMask() override { log_.Add("ShowChannelMask"); }

  private:
    CallLog& log_;
};

class RecordingCycler : public CyclerTarget {
  public:
    explicit RecordingCycler(CallLog& log) : log_(log) {}
    CommandWorkArea work{};
    CommandWorkArea& WorkArea() override { return work; }
    void OnStatusReply() override { log_.Add("0x52D"); }
    void OnPidReply() override { log_.Add("0x52E"); }
    void OnSettingsReply() override { log_.Add("0x52F"); }
    void OnOvershootReply() override { log_.Add("0x530"); }
    void OnRamDataReply() override { log_.Add("0x532"); }
    void RamDataStep() override { log_.Add("RamDataStep"); }
    // A poll is logged by code like the reply notices, whereas RamDataStep is logged by name.
    void PollCyclerStateOnce() override { log_.Add("0x531"); }
    // Start and Stop leave an entry and change no state.
    void Start() override { log_.Add("Start"); }
    void Stop() override { log_.Add("Stop"); }

  private:
    CallLog& log_;
};

} // namespace tavrion::testing
