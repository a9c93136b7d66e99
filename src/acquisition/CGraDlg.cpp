#include "acquisition/CGraDlg.h"

namespace tavrion {

CGraDlg::CGraDlg(PageContext& context, WellSeries& wells, const int& nWells)
    : Runs(context, *this, this, {CaptureState, wells, nWells}), context_(context), wells_(wells),
      nWells_(nWells), capture_(context, *this, Files, DebugLog) {}

void CGraDlg::AppendDebugLog(const std::string& message) {
    if (message == lastDebugMessage_)
        return;
    DebugLog += message + "\r\n";
    lastDebugMessage_ = message;
}

void CGraDlg::AppendReport(const std::string& text) {
    ReportText += text + "\r\n";
}

// Frame rows and the end-of-run thermal analysis join this page with the acquisition.
void CGraDlg::OnImageRow() {}
void CGraDlg::RunEndOfRunAnalysis() {}
void CGraDlg::OnSaveData() {}
void CGraDlg::OnReport() {}

} // namespace tavrion
