#include "thermal/COperationDlg.h"

#include "link/CommandRelay.h"
#include "link/Commands.h"

namespace tavrion {

COperationDlg::COperationDlg(PageContext& context, CyclerShared shared)
    : context_(context), shared_(shared) {
    FieldEnabled.fill(true);
}

void COperationDlg::PollCyclerStateOnce() {
    commands::CyclerStateQuery(context_.tx);
    context_.relay.CyclerFlag = 1;
    context_.relay.OnCyclerRelay();
}

void COperationDlg::EnableAnnealing2Fields(bool on) {
    EnableField(ProtocolField::Ann2Temp, on);
    EnableField(ProtocolField::Ann2Time, on);
    EnableField(ProtocolField::Ann2Ramp, on && !Switches.MaxRamp);
}

void COperationDlg::EnableExtensionFields(bool on) {
    EnableField(ProtocolField::ExtTemp, on);
    EnableField(ProtocolField::ExtTime, on);
    EnableField(ProtocolField::ExtRamp, on && !Switches.MaxRamp);
}

void COperationDlg::ApplyMaxRampEnabling() {
    const bool ramps = !Switches.MaxRamp;
    EnableField(ProtocolField::DenRamp, ramps);
    EnableField(ProtocolField::AnnRamp, ramps);
    EnableField(ProtocolField::ExtRamp, ramps && Switches.ExtensionEnabled);
    EnableField(ProtocolField::Ann2Ramp, ramps && Switches.Annealing2Enabled);
}

// The protocol, configuration file, cycler settings and status replies join this page with
// the thermal subsystem.
void COperationDlg::OnStatusReply() {}
void COperationDlg::OnPidReply() {}
void COperationDlg::OnSettingsReply() {}
void COperationDlg::OnOvershootReply() {}
void COperationDlg::OnRamDataReply() {}
void COperationDlg::RamDataStep() {}
void COperationDlg::Start() {}
void COperationDlg::Stop() {}
void COperationDlg::RefreshProtocolDefaults() {}
void COperationDlg::DrawProtocolPreview() {}
void COperationDlg::CommitOvershoot() {}

} // namespace tavrion
