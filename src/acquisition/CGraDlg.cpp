#include "acquisition/CGraDlg.h"

#include "acquisition/files/PageTextFile.h"
#include "shell/ports/Toolkit.h"

namespace tavrion {

CGraDlg::CGraDlg(PageContext& context, FrameShared frameShared)
    : context_(context), frameShared_(frameShared) {}

void CGraDlg::AppendDebugLog(const std::string& message) {
    if (message == lastDebugMessage_)
        return;
    DebugLog += message + "\r\n";
    lastDebugMessage_ = message;
}

void CGraDlg::AppendReport(const std::string& text) {
    ReportText += text + "\r\n";
}

void CGraDlg::StopCapturePointPolling() {
    context_.toolkit.StopTimer({this, CapturePointTimer});
}

// Stage acknowledgements, run status, the end-of-run thermal analysis and the
// capture itself join this page with the acquisition.
void CGraDlg::OnStageReply() {}
void CGraDlg::OnRunStatusReply() {}
void CGraDlg::RunEndOfRunAnalysis() {}
void CGraDlg::Capture(bool) {}

void CGraDlg::OnSaveData() {
    SavePageText(context_.toolkit, PixelOutputText, {});
}

void CGraDlg::OnReport() {
    SavePageText(context_.toolkit, ReportText,
                 "Report_" + (SystemIdText != nullptr ? *SystemIdText : std::string()));
}

} // namespace tavrion
