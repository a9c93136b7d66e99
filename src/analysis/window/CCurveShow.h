#pragma once

#include <array>
#include <string>
#include <vector>

#include "acquisition/capture/CurveWindowHost.h"
#include "acquisition/files/DataImport.h"
#include "analysis/curves/CurveAnalysis.h"
#include "analysis/window/CurveExchange.h"
#include "analysis/window/CurveRefresh.h"
#include "analysis/window/CurveWindowFrame.h"
#include "analysis/window/ShownRun.h"

namespace tavrion {

class Toolkit;
struct RunProgress;

// What the curve window reaches beyond itself.
struct CurveShowContext {
    Toolkit& toolkit;
    const RunProgress& run; // a run refuses imports; a melt run computes no threshold Ct
    DataFileTarget files;   // where "Import data" loads, and the well series every refresh reads
    ThresholdFractions& thresholdFraction;
    CurveWindowFrame& frame;
    CurveExchange* exchange = nullptr; // none: no "Export..." and no efficiency line
    const Plate* plate = nullptr;      // names the curves; none: "Well N"
};

// The "Fluorescence Curve" window: the state of its boxes, one handler per control, and the
// refresh that draws the selected wells' amplification or melt curves. It lives as long as the
// program, so the display scales survive the window; the window itself exists between
// ShowCurveWindow and OnClose.
class CCurveShow : public CurveWindowHost {
  public:
    static constexpr const char* Title = "Fluorescence Curve";
    static constexpr const char* ThresholdRangeMessage = "Please set value between 5 and 50";
    static constexpr const char* DataNotReady = "The data isn't ready. Please check";
    // A box for every well the instrument has: two rows of eight.
    static constexpr int WellBoxes = CurveWells;
    static constexpr int WellBoxesPerRow = 8;

    explicit CCurveShow(const CurveShowContext& context);

    bool CurveWindowExists() const override { return chart_ != nullptr; }
    void ShowCurveWindow() override;
    // After a capture of a run: the curves are analysed afresh, as an import of the same
    // captures would be, so that a fit never carries over from a shorter series.
    void RefreshCurves() override;

    // Opens the window on `run`; says why not while a run is in progress, whose captures the
    // well series holds.
    std::string ShowRun(const ShownRun& run);

    void Refresh();      // "Refresh", and every well and channel box
    void OnImportData(); // "Import data"
    // Opens the window on a data file named without the chooser, as "Import data" of it would.
    void OpenDataFile(const std::string& path);
    void OnExport();             // "Export..."
    void OnLogScale();           // "Log scale"
    void OnRawMode();            // "Raw mode"
    void OnMeltCurve();          // "Melt curve"
    void OnThresholdLeft(int c); // leaving "Log threshold ch1" .. "Log threshold ch4"
    void OnWellButton(int well); // the hidden "Well1" .. "Well16" buttons
    void OnTempCurve();          // the hidden "Temp curve" button
    void OnExit();               // the hidden "Exit" button
    void OnClose();              // the window is going away
    // The plate set-up changed: new labels, and the standard curves afresh.
    void PlateChanged();

    std::array<bool, WellBoxes> WellChecked{};
    std::array<bool, WellBoxes> WellEnabled{};
    ChannelSelection ChannelChecked{};
    CurveOptions Options;
    bool RawMode = false;
    bool StepMode = false;
    std::array<std::string, CurveChannels> LogThreshold;
    std::string WindowTitle = Title;
    const bool ExportOffered;
    std::string EfficiencyLine; // under the chart, while standards are known

    const AnalysisState& Analysis() const { return analysis_.State(); }
    const CurveDisplayScales& Scales() const { return scales_; }

  private:
    void Open();
    void ShowThresholds();
    int WellsWithBoxes() const;
    bool WellShown(int well) const;
    bool ShowSingleWell(int well); // false when there is nothing to show yet
    void Imported(const DataImport::Outcome& outcome);
    void DataChanged(const std::string& dataFile, bool temperaturesRecorded);
    void ShowEfficiency();

    CurveShowContext context_;
    CurveDisplayScales scales_;
    CurveAnalysis analysis_;
    CurveRefresh refresh_;
    DataImport import_;
    Chart* chart_ = nullptr;
    bool efficiencyStale_ = false;
};

} // namespace tavrion
