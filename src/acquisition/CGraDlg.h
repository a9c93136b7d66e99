#pragma once

#include <string>

#include "acquisition/files/CaptureFiles.h"
#include "link/PageContext.h"
#include "link/PageTargets.h"

namespace tavrion {

// The "Main control" page: capture, run control, data positions, factory tests and data files.
// It keeps the acquisition's debug log and the factory report box.
class CGraDlg : public MainControlTarget {
  public:
    explicit CGraDlg(PageContext& context);

    CommandWorkArea& WorkArea() override { return workArea_; }

    // An identical consecutive message is dropped.
    void AppendDebugLog(const std::string& message) override;
    void AppendReport(const std::string& text);

    void OnImageRow() override;
    void OnStageReply() override;
    void OnRunStatusReply() override;
    void SetCyclerStateText(const std::string& text) override { CyclerStateText = text; }
    void StopCapturePointPolling() override;
    void SetTestCyclerCaption(const std::string& caption) override { TestCyclerCaption = caption; }
    void RunEndOfRunAnalysis() override;
    void Capture(bool inRun) override;

    // --- data files ---
    void OnSaveData(); // "Save data": the pixel output text
    void OnReport();   // "Report": the report box, suggested as "Report_" + the system id
    CaptureFiles Files;
    const std::string* SystemIdText = nullptr; // the main window's identification text

    std::string PixelOutputText; // "Pixel Output Data": the row lines since the last clear
    std::string DebugLog;
    std::string ReportText;
    std::string CyclerStateText; // a field the page keeps hidden
    std::string TestCyclerCaption = "Test cycler";

    static constexpr int StatusPollTimer = 1;
    static constexpr int CapturePointTimer = 2;

  private:
    PageContext& context_;
    CommandWorkArea workArea_{};
    std::string lastDebugMessage_;
};

} // namespace tavrion
