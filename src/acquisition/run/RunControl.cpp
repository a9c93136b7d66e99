/*
 * Drives a cycler run through its states: the button takes it from Idle to Running, a confirmed
 * abort takes it to CoolingDown, and the status timer returns it to Idle once the lid is cool. The
 * state and counters live in the shared context_.run, and requests go out through the relay, so a
 * timer tick passes without a request while the link is busy. OnCycleCaptured counts each capture
 * and then asks for the cycler's state. A recorder, if one is set, hears of the start, the
 * captures and the end.
 */
#include "acquisition/run/RunControl.h"

#include "acquisition/capture/CurveWindowHost.h"
#include "acquisition/files/CaptureFiles.h"
#include "acquisition/run/RemainingTime.h"
#include "link/CommandRelay.h"
#include "link/Commands.h"
#include "link/HidPorts.h"
#include "link/PageTargets.h"
#include "link/ReplyRouter.h"
#include "link/RunProgress.h"
#include "plate/WellSeries.h"
#include "ports/FileStamp.h"
#include "ports/ProductInfo.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

// Values that Relay stores in the relay's GraphicFlag; the two timer polls use Exchange.
enum GraphicMode { Exchange = 1, PollCyclerState = 5, StartCycler = 8, StopCycler = 9 };
constexpr int StatusPollPeriodMs = 500;
constexpr int CapturePointPeriodMs = 800;
constexpr int CurveWindowCycle = 3; // the curve window opens with the run's third capture
constexpr float CooledLidCelsius = 70.0F;

} // namespace

// CaptureTemperature is declared before data_ and so is initialised first, which is why it takes
// the wells from the parameter. The copied RunData still holds references, so what they refer to
// must outlive this object.
RunControl::RunControl(PageContext& context, MainControlTarget& page, const void* window,
                       RunData data)
    : CaptureTemperature(data.wells), context_(context), page_(page), window_(window), data_(data) {
}

bool RunControl::Attached(const char* deviceName) {
    if (context_.ports.HidConnected)
        return true;
    context_.toolkit.ShowMessage(std::string(deviceName) + " Device Not Attached");
    return false;
}

void RunControl::OnTestCycler() {
    if (!Attached("Kymo8"))
        return;
    RunProgress& run = context_.run;
    run.RunStamp = FileStamp(context_.toolkit.Now());
    if (run.State == RunState::Idle && !StartRefused())
        Start();
    else if (run.State == RunState::Running)
        Abort();
}

bool RunControl::StartRefused() {
    const std::string problem = startCheck_ ? startCheck_() : std::string();
    if (!problem.empty())
        context_.toolkit.ShowMessage(problem);
    return !problem.empty();
}

void RunControl::Start() {
    RunProgress& run = context_.run;
    // The run needs the status timer: its replies settle the capture temperatures, and its ticks
    // notice the end of a cool-down. A timer already running is left alone.
    if (!Recording)
        StartRecording();
    data_.captureStates = CaptureStates{};
    data_.wells.Clear(data_.nWells);
    run.History = TemperatureHistory{};
    ShowRemainingTime();
    TestCyclerCaption = "Pause Cycler";
    // Set before the relay call, because State is read again after it: the stamp is claimed and
    // the recorder told only if the run is still Running by then.
    run.State = RunState::Running;
    Relay(StartCycler);
    if (run.State == RunState::Running)
        run.RunStamp = data_.files.ClaimStamp(run.RunStamp);
    run.RunStartMs = context_.toolkit.SteadyMilliseconds();
    if (recorder_ && run.State == RunState::Running)
        recorder_->RunStarted(context_.toolkit.Now());
}

void RunControl::Abort() {
    if (context_.toolkit.ShowMessage("OK to abort?", QuestionCaption, MessageButtons::OkCancel,
                                     MessageIcon::Question) != MessageAnswer::Ok)
        return;
    RunProgress& run = context_.run;
    TestCyclerCaption = "Cooling down";
    run.State = RunState::CoolingDown;
    Relay(StopCycler);
    // OnStatusTick returns to Idle only with a count of 0, so without this reset an aborted run
    // would stay in CoolingDown.
    run.CycleCount = 0;
    // OnCapturePointTick sends nothing once this is false. StopCapturePointPolling stops only the
    // timer and leaves both flags to its caller.
    run.WaitCycleDone = false;
    run.PollSessionOn = false;
    StopCapturePointPolling();
    page_.AppendDebugLog("Abort, stop Gra polling (kill timer 2)");
    RecordEnd(RunEnding::Aborted, std::nullopt);
}

void RunControl::StartRecording() {
    if (!Attached("KVT88"))
        return;
    Recording = true;
    context_.toolkit.StartTimer({window_, StatusPollTimer}, StatusPollPeriodMs,
                                [this] { OnStatusTick(); });
}

void RunControl::StopRecording() {
    if (!Attached("KVT88"))
        return;
    // Refused during cool-down as well as during the run, since only the status tick moves
    // CoolingDown to Idle.
    if (context_.run.State != RunState::Idle) {
        context_.toolkit.ShowMessage("Cannot stop temp recording while cycler active.");
        return;
    }
    Recording = false;
    context_.toolkit.StopTimer({window_, StatusPollTimer});
}

void RunControl::OnStatusTick() {
    RunProgress& run = context_.run;
    if (!context_.ports.LinkIdle || !Recording)
        return;
    // Judges the lid by the last reply received, not by the poll about to be sent. A lid at 69.5
    // ends the cool-down, one at exactly 70 does not.
    if (run.CycleCount == 0 && Boxes.LidCelsius < CooledLidCelsius &&
        run.State == RunState::CoolingDown) {
        TestCyclerCaption = "Test Cycler";
        run.State = RunState::Idle;
    }
    commands::RunPoll(context_.tx);
    Relay(Exchange);
}

void RunControl::OnCapturePointTick() {
    if (!context_.run.WaitCycleDone || !context_.ports.LinkIdle)
        return;
    commands::CapturePointQuery(context_.tx);
    Relay(Exchange);
}

void RunControl::OnStatusReply() {
    // A tick that comes while the reply is being shown sends nothing.
    Recording = false;
    TemperatureHistory& history = context_.run.History;
    Boxes.Show(context_.router.Reply, history);
    // Must follow Show, which has just appended this reply's well temperature, so back() exists
    // and is the current reading.
    CaptureTemperature.OnStatusReply(history.Well.back(), context_.toolkit.SteadyMilliseconds());
    Recording = true;
}

void RunControl::StartCapturePointPolling() {
    context_.run.PollSessionOn = true;
    context_.run.WaitCycleDone = true;
    context_.toolkit.StartTimer({window_, CapturePointTimer}, CapturePointPeriodMs,
                                [this] { OnCapturePointTick(); });
    page_.AppendDebugLog("Polling Gra HID...(start timer 2)");
}

void RunControl::StopCapturePointPolling() {
    context_.toolkit.StopTimer({window_, CapturePointTimer});
}

void RunControl::OnCycleCaptured(CurveWindowHost& curves) {
    if (recorder_)
        recorder_->CaptureTaken();
    // Counted before the text is rebuilt, so that the remaining time already allows for this
    // capture. Capture 3 opens the window; from capture 4 on the curves are refreshed, but a
    // window that no longer exists is not reopened.
    const int cycle = ++context_.run.CycleCount;
    ShowRemainingTime();
    if (cycle == CurveWindowCycle)
        curves.ShowCurveWindow();
    else if (cycle > CurveWindowCycle && curves.CurveWindowExists())
        curves.RefreshCurves();
    Relay(PollCyclerState);
}

void RunControl::ShowRemainingTime() {
    const RunProgress& run = context_.run;
    CyclesText = RemainingTimeText(run.CycleCount, run.TotalCycles, run.EstCycleSeconds);
}

void RunControl::OnRunDone(const std::optional<ThermalVerdict>& thermal) {
    RecordEnd(RunEnding::Done, thermal);
}

void RunControl::OnLinkLost() {
    RecordEnd(RunEnding::LinkLost, std::nullopt);
}

void RunControl::RecordEnd(RunEnding end, const std::optional<ThermalVerdict>& thermal) {
    if (recorder_)
        recorder_->RunEnded(end, context_.toolkit.Now(), thermal);
}

void RunControl::Relay(int graphicMode) {
    // OnGraphicRelay takes no argument, so the flag has to be in place before the call.
    context_.relay.GraphicFlag = graphicMode;
    context_.relay.OnGraphicRelay();
}

} // namespace tavrion
