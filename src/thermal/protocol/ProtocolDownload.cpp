/*
 * Turns the protocol texts into cycler packets and hands them to the relay one at a time, pausing
 * after most of them. Each step builds its packet in the shared transmit buffer and then calls
 * Send, so a packet must go out before the next is built. StartRun drives the sequence, and a melt
 * run ends it after the melt range. state_.Sent keeps the numbers a run start last took, which
 * later starts compare against.
 */
#include "thermal/protocol/ProtocolDownload.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/TextConversion.h"
#include "link/CommandRelay.h"
#include "link/Commands.h"
#include "link/HidPorts.h"
#include "link/RunProgress.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

enum RelayMode { Exchange = 1, ExchangeQuietly = 3, RefreshChannelMask = 4 };
constexpr int StagePause = 500;    // ms between the run-start packets
constexpr int SettingsPause = 100; // ms after a stop or an overshoot commit

// A changed temperature or ramp rate is sent only when it moved by more than this; the value
// sent before goes out again otherwise.
constexpr double SentTolerance = 0.01;

// The comparison is with the value last taken, not the last one typed, so small edits add up. With
// 60 taken, 60.006 is ignored, but a further move to 60.012 replaces it.
void TakeIfChanged(float& sent, float value) {
    if (std::fabs(static_cast<double>(value) - static_cast<double>(sent)) > SentTolerance)
        sent = value;
}

float Decimal(const std::string& text) {
    return static_cast<float>(ParseDecimal(text));
}

// A loaded configuration may hold any number of digits.
int Integer(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(
        ParseInteger(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::uint16_t Seconds16(int seconds) {
    return static_cast<std::uint16_t>(seconds);
}

} // namespace

// The packet must already be in context_.tx, except for modes that need none. A wait of zero
// returns right after the relay call.
void ProtocolDownload::Send(int mode, int waitMs) {
    context_.relay.CyclerFlag = mode;
    context_.relay.OnCyclerRelay();
    if (waitMs > 0)
        context_.toolkit.Wait(waitMs);
}

// Returns true when the caller has to give up, after telling the operator why.
bool ProtocolDownload::RefuseWithoutLink() {
    if (context_.ports.HidConnected)
        return false;
    context_.toolkit.ShowMessage("Kymo8 Device Not Attached");
    return true;
}

// Reads the edit box, not the accepted text.
float ProtocolDownload::Field(ProtocolField field) const {
    return Decimal(state_.FieldText[field]);
}

int ProtocolDownload::IntegerField(ProtocolField field) const {
    return Integer(state_.FieldText[field]);
}

void ProtocolDownload::StartRun() {
    RunProgress& run = context_.run;
    run.CyclerRunning = true;
    // Stays zero for a melt run; otherwise SendRunFrame fills it in.
    run.TotalCycles = 0;
    // Runs before ChannelMask is read, so the selection packet carries the mask as it stands after
    // this relay pass.
    Send(RefreshChannelMask, 0);
    commands::ChannelSelection(context_.tx, context_.relay.ChannelMask);
    Send(ExchangeQuietly, StagePause);
    // Without a link CommitOvershoot shows its message and leaves the values pending, and the
    // start sequence still goes on.
    if (state_.OvershootPending)
        CommitOvershoot();
    if (run.MeltRunFlag) {
        SendMeltRange();
        return;
    }
    SendHotLid();
    SendCycleTable();
    SendRunFrame();
}

void ProtocolDownload::SendMeltRange() {
    commands::MeltStage(context_.tx, Field(ProtocolField::MeltStart),
                        Field(ProtocolField::MeltEnd));
    Send(ExchangeQuietly, StagePause);
}

void ProtocolDownload::SendHotLid() {
    // Takes the accepted text rather than the edit box, and skips the tolerance test, so the lid
    // value is replaced on each start.
    state_.Sent.hotLidCelsius = Decimal(state_.ProtocolText[ProtocolField::HotLidTemp]);
    commands::LidTemperature(context_.tx, state_.Sent.hotLidCelsius);
    Send(Exchange, StagePause);
}

void ProtocolDownload::SendCycleTable() {
    using F = ProtocolField;
    // Temperature and ramp rate pass through the tolerance test, while the whole-second time is
    // copied as it is.
    auto take = [this](SentStep& step, F temperature, F time, F ramp) {
        TakeIfChanged(step.celsius, Field(temperature));
        step.seconds = IntegerField(time);
        TakeIfChanged(step.rampRate, Field(ramp));
    };
    SentProtocol& sent = state_.Sent;
    take(sent.denaturing, F::DenTemp, F::DenTime, F::DenRamp);
    take(sent.annealing, F::AnnTemp, F::AnnTime, F::AnnRamp);
    take(sent.annealing2, F::Ann2Temp, F::Ann2Time, F::Ann2Ramp);
    take(sent.extension, F::ExtTemp, F::ExtTime, F::ExtRamp);

    const ProtocolSwitches& switches = state_.Switches;
    // The order here is the order of the records in the packet. With both optional steps off, the
    // table holds just denaturing and annealing. The pointers refer into state_.Sent, which must
    // stay in place until the records are copied.
    std::vector<const SentStep*> steps{&sent.denaturing, &sent.annealing};
    if (switches.Annealing2Enabled)
        steps.push_back(&sent.annealing2);
    // A loaded configuration may enable annealing2 without extension; the board still gets
    // the extension step then.
    if (switches.ExtensionEnabled || switches.Annealing2Enabled)
        steps.push_back(&sent.extension);
    std::vector<commands::CycleStep> records;
    for (const SentStep* step : steps)
        records.push_back({step->celsius, Seconds16(step->seconds), step->rampRate});
    // The last argument is false under Max Ramp, but the records carry their ramp rates either
    // way.
    commands::CyclingStage(context_.tx, records, !switches.MaxRamp);
    Send(Exchange, StagePause);
}

void ProtocolDownload::SendRunFrame() {
    using F = ProtocolField;
    SentProtocol& sent = state_.Sent;
    TakeIfChanged(sent.initDenCelsius, Field(F::InitDenTemp));
    sent.initDenSeconds = IntegerField(F::InitDenTime);
    TakeIfChanged(sent.holdCelsius, Field(F::HoldTemp));
    sent.holdSeconds = IntegerField(F::HoldTime);
    sent.cycles = IntegerField(F::Cycles);
    context_.run.TotalCycles = sent.cycles;
    // The leading flag tells a starting frame from the stopping one in StopRun. The cycle count
    // goes into one byte, which the editor's limit of 100 fits.
    commands::RunFrame(context_.tx, {true, static_cast<std::uint8_t>(sent.cycles),
                                     sent.initDenCelsius, Seconds16(sent.initDenSeconds),
                                     sent.holdCelsius, Seconds16(sent.holdSeconds)});
    Send(Exchange, StagePause);
}

// The link is checked before the run state changes, so a refused stop leaves CyclerRunning and
// CycleCount as they were. The closing frame is built straight from the edit boxes and does not
// touch state_.Sent, so the next start still compares with the values taken earlier.
void ProtocolDownload::StopRun() {
    if (RefuseWithoutLink())
        return;
    context_.run.CyclerRunning = false;
    context_.run.CycleCount = 0;
    commands::CyclerStop(context_.tx);
    Send(Exchange, SettingsPause);
    using F = ProtocolField;
    commands::RunFrame(context_.tx, {false, static_cast<std::uint8_t>(IntegerField(F::Cycles)),
                                     Field(F::InitDenTemp), Seconds16(IntegerField(F::InitDenTime)),
                                     Field(F::HoldTemp), Seconds16(IntegerField(F::HoldTime))});
    Send(Exchange, 0);
}

void ProtocolDownload::CommitOvershoot() {
    if (RefuseWithoutLink())
        return;
    using F = ProtocolField;
    commands::Overshoot(context_.tx, Field(F::OverHeatTime), Field(F::OverHeatTemp),
                        Field(F::OverCoolTime), Field(F::OverCoolTemp));
    Send(Exchange, SettingsPause);
    redrawPreview_();
    // Cleared only once the packet has been handed over. A refused commit returns earlier, so the
    // next StartRun tries again.
    state_.OvershootPending = false;
}

void ProtocolDownload::ResetSentProtocol() {
    if (context_.run.CycleCount == 0) {
        // A fresh SentProtocol would zero this step, so its last values are carried across the
        // reset.
        const SentStep annealing2 = state_.Sent.annealing2; // has no default
        state_.Sent = SentProtocol{};
        state_.Sent.annealing2 = annealing2;
    }
}

} // namespace tavrion
