#include "acquisition/CGraDlg.h"
#include "acquisition/factory/ThermalTest.h"
#include "link/HidPorts.h"
#include "link/RunProgress.h"
#include "ports/ProductInfo.h"
#include "ports/Toolkit.h"

namespace tavrion {

void CGraDlg::OnTestFluorescence() {
    Toolkit& toolkit = context_.toolkit;
    if (!context_.ports.HidConnected) {
        toolkit.ShowMessage("Kymo8 Device Not Attached");
        return;
    }
    // Its captures would count as the run's cycles and its times would change the run's.
    if (context_.run.State != RunState::Idle) {
        toolkit.ShowMessage("No calibration when temp cycle in progress!");
        return;
    }
    if (toolkit.ShowMessage("Please insert tubes for calibration.", QuestionCaption,
                            MessageButtons::OkCancel, MessageIcon::Question) == MessageAnswer::Ok)
        FluorescenceTest.Start();
}

void CGraDlg::OnTestLidAndPower() {
    LidAndPower.SetChecked(LidAndPowerChecked);
}

// The thermal test times the cycles' holds and ramps; a melt ramp has neither, so a melt run
// is not judged at all.
void CGraDlg::RunEndOfRunAnalysis() {
    if (context_.run.MeltRunFlag) {
        ThermalTestPassed.reset();
        Runs.OnRunDone(std::nullopt);
        return;
    }
    const ThermalVerdict verdict = JudgeThermalTest(context_.run, *this, context_.toolkit);
    ThermalTestPassed = verdict.passed;
    Runs.OnRunDone(verdict);
    ShowThermalVerdict(verdict, *this, context_.toolkit);
}

} // namespace tavrion
