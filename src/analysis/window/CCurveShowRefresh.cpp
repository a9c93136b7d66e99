// The curve window's drawing: the refresh of the checked wells and channels, and the single-well
// display of the hidden Well buttons.
#include <algorithm>
#include <utility>

#include "analysis/curves/CurveStyle.h"
#include "analysis/window/CCurveShow.h"
#include "analysis/window/CurveRefresh.h"
#include "analysis/window/SingleWellDisplay.h"
#include "link/RunProgress.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

// A single-well display with fewer captures than this shows a message and no curves.
constexpr int DrawnPoints = 3;
constexpr double LogAxisLimit = 2.5;
constexpr double AxisMargin = 100;

} // namespace

// A negative well count becomes 0 and one above WellBoxes becomes WellBoxes, so a loop up to this
// bound stays within the boxes.
int CCurveShow::WellsWithBoxes() const {
    return std::clamp(context_.files.nWells, 0, WellBoxes);
}

bool CCurveShow::WellShown(int well) const {
    return WellChecked[well] && WellEnabled[well];
}

void CCurveShow::Refresh() {
    if (!chart_)
        return;
    // Wells start out false, so those beyond the boxes stay unselected.
    CurveSelection selection;
    for (int w = 0; w < WellsWithBoxes(); ++w)
        selection.wells[w] = WellShown(w);
    selection.channels = ChannelChecked;
    refresh_.Draw(*chart_, selection, {Options, LogThreshold, context_.run.MeltRunFlag});
    // The flag is cleared as it is read, so the efficiency line is worked out once for each time
    // it was marked stale, not at every refresh.
    if (std::exchange(efficiencyStale_, false))
        ShowEfficiency();
}

void CCurveShow::OnWellButton(int well) {
    if (!chart_)
        return;
    // The threshold Cts depend on the thresholds read here. The fit and the markers must wait
    // until ShowSingleWell has drawn, because it first removes every series from the chart.
    analysis_.ReadThresholds(LogThreshold, Options);
    analysis_.ComputeThresholdCt(Options, context_.run.MeltRunFlag);
    if (!ShowSingleWell(well))
        return;
    analysis_.FitAndLabel(*chart_, well, ChannelChecked, Options);
    analysis_.DrawCtMarkers(*chart_, well, ChannelChecked, Options);
}

// On false the chart has already been emptied and the user told, so the caller only has to stop.
bool CCurveShow::ShowSingleWell(int well) {
    chart_->RemoveAllSeries();
    const int points = analysis_.BeginRefresh();
    if (points < DrawnPoints) {
        context_.toolkit.ShowMessage(DataNotReady);
        return false;
    }
    // This is a reference: each SingleWellValues call below adjusts the analysis's own maximum,
    // which the linear axis then uses.
    double& yMaximum = analysis_.YMaximum();
    // The data of every channel is drawn, whatever ChannelChecked says; the caller passes the
    // checked channels to the fit and marker steps only.
    for (int c = 0; c < CurveChannels; ++c) {
        const std::vector<double> values =
            SingleWellValues(context_.files.wells, c, well, Options, scales_, yMaximum);
        if (!values.empty())
            AddCurveSeries(*chart_, well, c, NegativeLabel(analysis_.PlateSetUp(), well, c),
                           CaptureIndexes(values.size()), values);
    }
    SetAxisTitles(*chart_, FluorescenceTitle(Options.logScale), CycleTitle);
    // The log axis is fixed at -2.5 to 2.5. The linear one follows the data: a yMaximum of 500
    // gives -100 to 600.
    if (Options.logScale)
        SetValueAxis(*chart_, -LogAxisLimit, LogAxisLimit);
    else
        SetValueAxis(*chart_, -AxisMargin, yMaximum + AxisMargin);
    return true;
}

} // namespace tavrion
