#pragma once

#include <array>
#include <optional>
#include <string>

#include "acquisition/capture/ChannelCaptureState.h"
#include "acquisition/capture/CurveWindowHost.h"
#include "acquisition/capture/FrameCapture.h"
#include "acquisition/factory/FactoryLog.h"
#include "acquisition/factory/IntTimeCalibration.h"
#include "acquisition/factory/LidPowerTest.h"
#include "acquisition/files/CaptureFiles.h"
#include "acquisition/frames/FrameRows.h"
#include "acquisition/frames/ImageView.h"
#include "acquisition/run/RunControl.h"
#include "link/PageContext.h"
#include "link/PageTargets.h"
#include "plate/Plate.h"
#include "plate/WellSeries.h"

namespace tavrion {

class CTrimDlg;
class ImageCanvas;
struct CalibrationState;

// What the frames, the wells and the position tools reach beyond the link. The imager page may
// still be under construction when it is passed; it is reached only once replies come.
struct FrameShared {
    CalibrationState& calibration; // the current trim, the data positions, NWells
    WellSeries& wells;
    CTrimDlg& imager;   // LowGainFlag, ChannelMask and the channel check boxes
    const Plate& plate; // written beside each data file
};

// The "Main control" page: capture, run control, data positions, factory tests and data files.
// It keeps the acquisition's debug log and the factory report box.
class CGraDlg : public MainControlTarget, public FactoryLog {
  public:
    CGraDlg(PageContext& context, FrameShared frameShared);

    CommandWorkArea& WorkArea() override { return workArea_; }

    // An identical consecutive message is dropped.
    void AppendDebugLog(const std::string& message) override;
    void AppendReport(const std::string& text) override;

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
    void SetImager(ImagerTarget& imager) {
        capture_.SetImager(imager);
        FluorescenceTest.SetImager(imager);
    }
    void SetCurveWindow(CurveWindowHost& window) { curves_ = &window; }
    void DetachCurveWindow() { curves_ = &noCurveWindow_; } // its owner is going away
    void OnTestCapture();                                   // "Test capture"
    void OnClearBuffer();                                   // "Clear Buffer"
    void OnShowFluorescenceCurve();                         // "Show fluorescence curve"
    void OnTestCycler();                                    // "Test cycler"
    void OnStartRecording();                                // "Start recording"
    void OnStopRecording();                                 // "Stop recording"
    void OnCopyWellBox();                                   // "<Copy"
    void OnCopyLidBox();                                    // "Copy>"
    bool& MeltingCurveChecked();                            // "Melting Curve", kept hidden
    CaptureStates CaptureState; // per channel: overflow flag, page factor, last maximum
    RunControl Runs;

    // --- frames, wells, the image view and the position tools ---
    // The frame-row handler (0x4C9) is OnImageRow above.
    void SetImageView(ImageCanvas& canvas);
    // One value per well from the frame just completed, and the saturation prediction.
    void ExtractWells(int channel);
    void OnTestDataPosition();                        // "Test dataposition" changed
    void OnMarkerUp();                                // "up"
    void OnMarkerLeft();                              // "Left"
    void OnMarkerRight();                             // "Right"
    void OnMarkerDown();                              // "Down"
    void OnSaveDpFile();                              // "Save DP File"
    void OnContrast(ContrastMove move, int position); // "Contrast:"
    FrameStores Frames;
    bool TestDataPositionChecked = false;
    int ContrastPosition = ContrastStartPosition;
    int ContrastDivisor = ContrastStartDivisor;

    // --- factory tests ---
    // The thermal test runs by itself when a run ends normally (RunEndOfRunAnalysis); its
    // verdict on the last run so tested.
    std::optional<bool> ThermalTestPassed;
    void OnTestFluorescence(); // "Test fluorescence": the integration-time calibration
    void OnTestLidAndPower();  // "Test Lid and main power" changed
    bool LidAndPowerChecked = false;
    // Told of every calibration and lid and power session; none keeps no record.
    void SetFactoryRecorder(FactoryRecorder* recorder) {
        FluorescenceTest.SetRecorder(recorder);
        LidAndPower.SetRecorder(recorder);
    }
    IntTimeCalibration FluorescenceTest;
    LidPowerTest LidAndPower;

    // --- data files ---
    void OnSaveData(); // "Save data": the pixel output text
    void OnReport();   // "Report": the report box, suggested as "Report_" + the system id
    CaptureFiles Files;

    std::string PixelOutputText; // "Pixel Output Data": the row lines since the last clear
    std::string DebugLog;
    std::string ReportText;
    std::string CyclerStateText; // a field the page keeps hidden

  private:
    PageContext& context_;
    CommandWorkArea workArea_{};
    std::string lastDebugMessage_;

    // --- frames ---
    bool StoreImageRow(int channel, int row); // false when the row was ignored
    void EndFrame(int channel);
    void RecordCaptureTemperature(int channel);
    void EtchWellCells(int channel);
    void ShowPositions(int dx, int dy);
    FrameShared frameShared_;
    ImageView imageView_;
    bool rowProblemLogged_ = false; // one ignored row is reported per frame
    std::string frameLines_;        // the data-file lines of the frame being received

    // --- capture ---
    FrameCapture capture_;
    NoCurveWindow noCurveWindow_;
    CurveWindowHost* curves_ = &noCurveWindow_;
};

} // namespace tavrion
