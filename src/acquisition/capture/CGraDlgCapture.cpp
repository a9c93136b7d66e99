/*
 * Handles the page's capture buttons and the capture step that run control shares. Manual captures
 * are refused without a device or during a cycle, then take the same path as run captures.
 */
#include "acquisition/CGraDlg.h"
#include "link/HidPorts.h"
#include "link/RunProgress.h"
#include "plate/WellSeries.h"
#include "ports/Toolkit.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

void CGraDlg::Capture(bool applySettings) {
    // Outside a polling session a capture ends here, so a manual one neither halves integration
    // times nor counts as a cycle.
    if (!capture_.Capture(applySettings) || !context_.run.PollSessionOn)
        return;
    capture_.GuardOverflow(CaptureState);
    Runs.OnCycleCaptured(*curves_);
}

void CGraDlg::OnTestCapture() {
    if (!context_.ports.HidConnected) {
        context_.toolkit.ShowMessage("Kymo8 Device Not Attached");
        return;
    }
    if (context_.run.CycleCount > 0) {
        context_.toolkit.ShowMessage("No manual capture when temp cycle in progress!");
        return;
    }
    Capture(true);
}

// The factor and temperature of capture n stand beside its values, so they go with them.
void CGraDlg::OnClearBuffer() {
    frameShared_.wells.Clear(frameShared_.calibration.positionValues.NWells);
    PixelOutputText.clear();
}

void CGraDlg::OnShowFluorescenceCurve() {
    curves_->ShowCurveWindow();
}

} // namespace tavrion
