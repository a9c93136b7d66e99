/*
 * Keeps the state of the curve window's controls and turns their events into changes of options,
 * thresholds and analysis. A non-null chart_ is what marks the window as existing: Open sets it
 * and OnClose clears it. Paths that bring in new captures, whether live, imported or from a shown
 * run, reset the analysis before Refresh, so results of the earlier series are not reused. The
 * exchange is optional, and the export and efficiency steps do nothing without it.
 */
#include "analysis/window/CCurveShow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/TextConversion.h"
#include "common/TextFormat.h"
#include "link/RunProgress.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr double LowestThreshold = 5;
constexpr double HighestThreshold = 50;
constexpr const char* ResetThresholdText = "5";
constexpr int WellsOfSmallPlate = 4;

// Wells 5-8 are offered unless the plate is the small one; each well of the second row only
// when the plate has it.
bool WellBoxEnabled(int well, int nWells) {
    if (well < WellsOfSmallPlate)
        return true;
    // The first row is enabled as a whole: a count of 6 offers wells 0 to 7, while a count of 12
    // offers 8 to 11 of the second row but not 12 to 15.
    if (well < CCurveShow::WellBoxesPerRow)
        return nWells > WellsOfSmallPlate;
    return well < nWells;
}

} // namespace

// Members are built in the order the class declares them, so scales_ must stay ahead of analysis_,
// and both ahead of refresh_, which are constructed from them.
CCurveShow::CCurveShow(const CurveShowContext& context)
    : ExportOffered(context.exchange != nullptr), context_(context),
      analysis_(context.files.wells, context.files.nWells, context.thresholdFraction, scales_),
      refresh_(context.files.wells, analysis_, scales_),
      import_(context.toolkit, context.run, context.files) {
    if (context.plate != nullptr)
        analysis_.NameWells(*context.plate);
}

void CCurveShow::PlateChanged() {
    // Marked even while no window exists, so that the change is not lost before the next refresh.
    efficiencyStale_ = true;
    if (CurveWindowExists())
        Refresh();
}

void CCurveShow::ShowCurveWindow() {
    if (!CurveWindowExists())
        Open();
    context_.frame.PresentWindow();
}

void CCurveShow::Open() {
    chart_ = &context_.frame.BuildWindow();
    analysis_.Reset();
    scales_.FittedDisplay = true;
    // The options go back to their defaults before ShowThresholds runs, since logScale decides how
    // the boxes are written.
    Options = CurveOptions{};
    RawMode = false;
    StepMode = false;
    WindowTitle = Title;
    for (int w = 0; w < WellBoxes; ++w) {
        WellChecked[w] = w < WellsOfSmallPlate;
        WellEnabled[w] = WellBoxEnabled(w, context_.files.nWells);
    }
    ChannelChecked = {true, true, false, false};
    ShowThresholds();
    chart_->CreateAxes();
    chart_->SetLegendVisible(true);
    chart_->SetGridVisible(ChartAxis::Left, false);
    chart_->SetGridVisible(ChartAxis::Bottom, false);
    Refresh();
}

void CCurveShow::RefreshCurves() {
    DataChanged({}, true);
    analysis_.Reset();
    Refresh();
}

void CCurveShow::OnImportData() {
    Imported(import_.ImportData(StepMode));
}

void CCurveShow::OpenDataFile(const std::string& path) {
    ShowCurveWindow();
    Imported(import_.ImportFile(path, StepMode));
}

void CCurveShow::Imported(const DataImport::Outcome& outcome) {
    // The title takes the chosen path even when loading fails; the curves and the analysis then
    // stay as they were.
    if (outcome.chosenPath)
        WindowTitle = *outcome.chosenPath;
    if (!outcome.loaded)
        return;
    analysis_.Reset();
    Refresh();
    DataChanged(outcome.chosenPath.value_or(std::string()), outcome.temperaturesRecorded);
}

std::string CCurveShow::ShowRun(const ShownRun& run) {
    // Refused before anything is touched, because TakeOver would replace the captures of the run
    // in progress. An empty return means the run is shown.
    if (context_.run.CycleCount > 0)
        return DataImport::RunRefusal;
    // Opening resets the options and the title, so the window has to exist before the run's own
    // are set.
    ShowCurveWindow();
    context_.files.wells.TakeOver(run.wells);
    WindowTitle = run.title;
    // As the operator would tick or clear "Melt curve" for the run's kind.
    if (std::exchange(Options.meltMode, run.melt) != run.melt)
        OnMeltCurve();
    analysis_.Reset();
    if (context_.exchange) {
        // The exchange learns of the run first, so that the efficiency line read next belongs to
        // it.
        context_.exchange->RunShown(run.dataFile, run.temperaturesRecorded, run.plate);
        ShowEfficiency();
    }
    Refresh();
    return {};
}

void CCurveShow::OnExport() {
    if (context_.exchange)
        context_.exchange->Export(Options.meltMode);
}

void CCurveShow::DataChanged(const std::string& dataFile, bool temperaturesRecorded) {
    if (!context_.exchange)
        return;
    context_.exchange->DataChanged(dataFile, temperaturesRecorded);
    ShowEfficiency();
}

void CCurveShow::ShowEfficiency() {
    if (context_.exchange)
        EfficiencyLine = context_.exchange->EfficiencyLine();
}

void CCurveShow::ShowThresholds() {
    for (int c = 0; c < CurveChannels; ++c) {
        // A fraction of 0.05 is 5 percent, written as 5.0, or as 0.70 in log mode.
        const double percent = 100.0 * context_.thresholdFraction[c];
        LogThreshold[c] =
            Options.logScale ? Format("%3.2f", std::log10(percent)) : Format("%3.1f", percent);
    }
}

void CCurveShow::OnLogScale() {
    // Log scale switches on normalising and base alignment; clearing it leaves both as they are.
    if (Options.logScale) {
        Options.normalize = true;
        Options.alignBase = true;
    }
    ShowThresholds();
}

void CCurveShow::OnRawMode() {
    if (RawMode)
        EnterRawMode(scales_);
    else
        LeaveRawMode(scales_);
    Options.normalize = !RawMode;
    // The threshold boxes follow the scale they are read in.
    if (std::exchange(Options.logScale, false))
        ShowThresholds();
}

// Ticking and clearing the box have the same effect here, and ShowRun calls this only when the
// melt mode really changes.
void CCurveShow::OnMeltCurve() {
    Options.alignBase = false;
    RawMode = true;
}

void CCurveShow::OnThresholdLeft(int c) {
    const double value = ParseDecimal(LogThreshold.at(static_cast<std::size_t>(c)));
    // Written as a negated range test so that a NaN, which fails both comparisons, is rejected
    // too.
    if (!(value >= LowestThreshold && value <= HighestThreshold)) {
        context_.toolkit.ShowMessage(ThresholdRangeMessage);
        LogThreshold[c] = ResetThresholdText;
    }
    // The reset empties the Ct table, without which ComputeThresholdCt would keep the values of
    // the old threshold.
    analysis_.Reset();
    efficiencyStale_ = true; // the next refresh takes the box into the thresholds
}

void CCurveShow::OnTempCurve() {
    if (chart_)
        chart_->RemoveAllSeries();
}

void CCurveShow::OnExit() {
    context_.frame.CloseWindow();
}

// The series are removed while the chart can still be reached; once the pointer is null,
// ShowCurveWindow builds a new window.
void CCurveShow::OnClose() {
    OnTempCurve();
    chart_ = nullptr;
}

} // namespace tavrion
