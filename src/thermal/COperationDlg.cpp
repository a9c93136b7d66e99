/*
 * Connects the cycler page's replies, poll tick and buttons to the objects that hold its settings,
 * status, recording and RAM dump. A reply handler reads the router's shared Reply, passes it to
 * its object and then clears it, so the order within each handler matters.
 */
#include "thermal/COperationDlg.h"

#include "link/CommandRelay.h"
#include "link/Commands.h"
#include "link/ReplyRouter.h"
#include "link/RunProgress.h"
#include "thermal/settings/TemperatureHistoryChart.h"

namespace tavrion {

// The members declared before context_ are built first, so they take the context parameter and not
// the still unbound reference. The callbacks capture this and must not outlive the page.
COperationDlg::COperationDlg(PageContext& context, CyclerShared shared)
    : Settings(context), Poll(context), Recording(context, this, [this] { OnStatusPollTick(); }),
      RamDump(context), context_(context), shared_(shared),
      protocolEditor_(*this, context.toolkit, [this] { DrawProtocolPreview(); }),
      protocolDownload_(*this, context, [this] { DrawProtocolPreview(); }) {}

void COperationDlg::PollCyclerStateOnce() {
    commands::CyclerStateQuery(context_.tx);
    // Set before OnCyclerRelay, so that the call finds the flag at 1.
    context_.relay.CyclerFlag = 1;
    context_.relay.OnCyclerRelay();
}

// Each reply handler empties the reply once it has taken what it shows.
void COperationDlg::OnStatusReply() {
    // The kind comes from the poll, not from the reply, and what Show returns is what gets
    // recorded.
    Recording.Write(Status.Show(Poll.Kind(), context_.router.Reply));
    context_.router.Reply.Clear();
}
void COperationDlg::OnPidReply() {
    Settings.ShowPidReply(context_.router.Reply);
    context_.router.Reply.Clear();
}
void COperationDlg::OnSettingsReply() {
    Settings.ShowSettingsReply(context_.router.Reply);
    context_.router.Reply.Clear();
}
void COperationDlg::OnOvershootReply() {
    // A static function, so the page hands in its own field texts.
    ControllerSettings::ShowOvershootReply(context_.router.Reply, FieldText);
    context_.router.Reply.Clear();
}
void COperationDlg::OnRamDataReply() {
    RamDump.Record(context_.router.Reply);
    context_.router.Reply.Clear();
}
void COperationDlg::RamDataStep() {
    RamDump.Continue();
}
void COperationDlg::DumpRamData() {
    RamDump.Step();
}
void COperationDlg::ToggleRecording() {
    Recording.Toggle();
}
void COperationDlg::OnStatusPollTick() {
    Poll.Tick();
}
void COperationDlg::OnSaveDisplayStatus() {
    SaveDisplayStatus(Status, context_.toolkit);
}
void COperationDlg::OnClearDisplayStatus() {
    Status.Clear();
}
void COperationDlg::DrawTemperatureHistory() {
    // Does nothing until SetChart has run. The qualified name is needed because this method hides
    // the free function of the same name.
    if (chart_)
        tavrion::DrawTemperatureHistory(*chart_, context_.run.History);
}

} // namespace tavrion
