#pragma once

#include <string>

#include "acquisition/capture/ChannelCaptureState.h"
#include "acquisition/capture/CurveWindowHost.h"
#include "acquisition/capture/FrameCapture.h"
#include "acquisition/files/CaptureFiles.h"
#include "acquisition/run/RunControl.h"
#include "link/PageContext.h"
#include "link/PageTargets.h"

namespace tavrion {

// The "Main control" page: capture, run control, data positions, factory tests and data files.
// It keeps the acquisition's debug log and the factory report box.
class CGraDlg : public MainControlTarget {
  public:
    // `nWells`: the wells per channel the data positions configure.
    CGraDlg(PageContext& context, WellSeries& wells, const int& nWells);

    CommandWorkArea& WorkArea() override { return workArea_; }

    // An identical consecutive message is dropped.
    void AppendDebugLog(const std::string& message) override;
    void AppendReport(const std::string& text);

    void OnImageRow() override;
    void OnStageReply() override;
    void OnRunStatusReply() override;
    void SetCyclerStateText(const std::string& text) override { CyclerStateText = text; }
    void StopCapturePointPolling() override;
    void SetTestCyclerCaption(const std::string& caption) override {
        Runs.TestCyclerCaption = caption;
    }
    void RunEndOfRunAnalysis() override;
    void Capture(bool applySettings) override;

    // --- capture and run control ---
    // The imager page's settings are applied and scaled through `imager`.
    void SetImager(ImagerTarget& imager) { capture_.SetImager(imager); }
    void SetCurveWindow(CurveWindowHost& window) { curves_ = &window; }
    void OnTestCapture();           // "Test capture"
    void OnClearBuffer();           // "Clear Buffer"
    void OnShowFluorescenceCurve(); // "Show fluorescence curve"
    void OnTestCycler();            // "Test cycler"
    void OnStartRecording();        // "Start recording"
    void OnStopRecording();         // "Stop recording"
    void OnCopyWellBox();           // "<Copy"
    void OnCopyLidBox();            // "Copy>"
    bool& MeltingCurveChecked();    // "Melting Curve", kept hidden
    CaptureStates CaptureState;     // per channel: overflow flag, page factor, last maximum
    RunControl Runs;

    // --- data files ---
    void OnSaveData(); // "Save data": the pixel output text
    void OnReport();   // "Report": the report box
    CaptureFiles Files;

    std::string PixelOutputText; // "Pixel Output Data": the row lines since the last clear
    std::string DebugLog;
    std::string ReportText;
    std::string CyclerStateText; // a field the page keeps hidden

  private:
    PageContext& context_;
    CommandWorkArea workArea_{};
    std::string lastDebugMessage_;
    WellSeries& wells_;
    const int& nWells_;
    FrameCapture capture_;
    NoCurveWindow noCurveWindow_;
    CurveWindowHost* curves_ = &noCurveWindow_;
};

} // namespace tavrion
