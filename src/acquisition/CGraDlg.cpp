/*
 * Wires the page's run control, factory tests and capture to the shared wells, calibration and
 * data files, and keeps the log and report texts. Both texts grow by lines ending in CR LF, and
 * the save handlers pass the pixel and report texts on for saving.
 */
#include "acquisition/CGraDlg.h"

#include "acquisition/files/PageTextFile.h"
#include "ports/Toolkit.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

CGraDlg::CGraDlg(PageContext& context, FrameShared frameShared)
    : Runs(context, *this, this,
           {CaptureState, frameShared.wells, frameShared.calibration.positionValues.NWells, Files}),
      FluorescenceTest(context, *this, *this, this,
                       {frameShared.wells, frameShared.calibration.positionValues.NWells}),
      LidAndPower(context, *this, this), Files(context.toolkit.Locations().DataFolder()),
      context_(context), frameShared_(frameShared),
      capture_(context, *this, Files, DebugLog, frameShared.plate) {}

void CGraDlg::AppendDebugLog(const std::string& message) {
    // Only the directly preceding message counts: A, A, B, A leaves A, B, A.
    if (message == lastDebugMessage_)
        return;
    DebugLog += message + "\r\n";
    lastDebugMessage_ = message;
}

void CGraDlg::AppendReport(const std::string& text) {
    ReportText += text + "\r\n";
}

void CGraDlg::OnSaveData() {
    SavePageText(context_.toolkit, PixelOutputText, {});
}

void CGraDlg::OnReport() {
    SavePageText(context_.toolkit, ReportText, "Report_" + frameShared_.calibration.SystemIdText);
}

} // namespace tavrion
