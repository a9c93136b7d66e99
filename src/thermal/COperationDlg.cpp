#include "thermal/COperationDlg.h"

#include "link/CommandRelay.h"
#include "link/Commands.h"

namespace tavrion {

COperationDlg::COperationDlg(PageContext& context) : context_(context) {}

void COperationDlg::PollCyclerStateOnce() {
    commands::CyclerStateQuery(context_.tx);
    context_.relay.CyclerFlag = 1;
    context_.relay.OnCyclerRelay();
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
void COperationDlg::LoadConfiguration(const std::string&, int) {}

} // namespace tavrion
