/*
 * Passes replies and operator actions on to Runs, LidAndPower and the clipboard, with no run logic
 * of its own.
 */
#include "acquisition/CGraDlg.h"
#include "link/ReplyRouter.h"
#include "link/RunProgress.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr std::uint8_t LidAndPowerCommand = 0x17;
constexpr std::size_t LidAndPowerFlagsAt = 5;

} // namespace

void CGraDlg::OnStageReply() {
    Runs.StartCapturePointPolling();
}

void CGraDlg::OnRunStatusReply() {
    // Replies to different commands share this handler and are told apart by LastCmd, which must
    // still name the command being answered.
    if (context_.router.LastCmd == LidAndPowerCommand)
        LidAndPower.OnReply(context_.router.Reply.Data(LidAndPowerFlagsAt));
    else
        Runs.OnStatusReply();
}

void CGraDlg::StopCapturePointPolling() {
    Runs.StopCapturePointPolling();
}

void CGraDlg::OnTestCycler() {
    Runs.OnTestCycler();
}

void CGraDlg::OnStartRecording() {
    Runs.StartRecording();
}

void CGraDlg::OnStopRecording() {
    Runs.StopRecording();
}

void CGraDlg::OnCopyWellBox() {
    context_.toolkit.CopyToClipboard(Runs.Boxes.WellText);
}

void CGraDlg::OnCopyLidBox() {
    context_.toolkit.CopyToClipboard(Runs.Boxes.LidText);
}

// Returns a reference to the run's own flag, so a caller that assigns to it changes MeltRunFlag
// itself.
bool& CGraDlg::MeltingCurveChecked() {
    return context_.run.MeltRunFlag;
}

} // namespace tavrion
