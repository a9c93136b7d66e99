#pragma once

#include <functional>
#include <string>

#include "acquisition/capture/ChannelCaptureState.h"
#include "acquisition/run/RunRecorder.h"
#include "acquisition/run/StatusBoxes.h"
#include "acquisition/wells/CaptureTemperatures.h"
#include "link/PageContext.h"

namespace tavrion {

class CaptureFiles;
class CurveWindowHost;
class MainControlTarget;
class WellSeries;

// What a run clears when it starts: the page's capture state and the well series.
struct RunData {
    CaptureStates& captureStates;
    WellSeries& wells;
    const int& nWells;   // wells per channel the data positions configure
    CaptureFiles& files; // where the run's captures go; a started run claims its stamp there
};

// Starts and aborts cycler runs, polls the thermal status while temperature recording is on
// and paces the captures of a run: timer 1 asks for the status and sees the cool-down end,
// timer 2 asks for the capture point until the board reports it.
class RunControl {
  public:
    // The timers belong to `window`; `page` keeps the debug log.
    RunControl(PageContext& context, MainControlTarget& page, const void* window, RunData data);

    static constexpr int StatusPollTimer = 1;
    static constexpr int CapturePointTimer = 2;

    std::string TestCyclerCaption = "Test cycler";
    std::string CyclesText = "0"; // "PCR cycles and remaining cycle time"
    bool Recording = false;       // temperature recording: timer 1 polls the status
    StatusBoxes Boxes;
    // Each capture's block temperature, settled by the status replies around it.
    CaptureTemperatures CaptureTemperature;

    void OnTestCycler();       // start, or abort after asking
    void StartRecording();     // "Start recording"
    void StopRecording();      // "Stop recording"
    void OnStatusTick();       // timer 1
    void OnCapturePointTick(); // timer 2
    // A status reply (0x10/0x02 or 0x14/0x0D) in the reply buffer.
    void OnStatusReply();
    // The board acknowledged a stage of the run: poll for the capture point.
    void StartCapturePointPolling();
    void StopCapturePointPolling();
    // A capture of the run is over: count it, open or refresh the curves, ask the cycler's
    // state, whose reply decides whether the run goes on.
    void OnCycleCaptured(CurveWindowHost& curves);
    void ShowRemainingTime();
    // The run ended by itself, with the thermal test's verdict on it (none on a melt).
    void OnRunDone(const std::optional<ThermalVerdict>& thermal);
    // The instrument went away during the run.
    void OnLinkLost();
    // Told of every run from now on; nullptr for none. Not owned.
    void SetRecorder(RunRecorder* recorder) { recorder_ = recorder; }
    // Asked before a run starts: why the settings in force cannot be run (shown, and nothing
    // is sent), or empty. The settings live on other pages, so the window supplies it.
    using StartCheck = std::function<std::string()>;
    void SetStartCheck(StartCheck check) { startCheck_ = std::move(check); }

  private:
    bool Attached(const char* deviceName);
    bool StartRefused();
    void Start();
    void Abort();
    void Relay(int graphicMode);
    void RecordEnd(RunEnding end, const std::optional<ThermalVerdict>& thermal);

    PageContext& context_;
    MainControlTarget& page_;
    const void* window_;
    RunData data_;
    RunRecorder* recorder_ = nullptr;
    StartCheck startCheck_;
};

} // namespace tavrion
