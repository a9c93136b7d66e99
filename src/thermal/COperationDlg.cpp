#include "thermal/COperationDlg.h"

#include "link/CommandRelay.h"
#include "link/Commands.h"

namespace tavrion {

COperationDlg::COperationDlg(PageContext& context)
    : context_(context), protocolEditor_(*this, context.toolkit, [this] { DrawProtocolPreview(); }),
      protocolDownload_(*this, context, [this] { DrawProtocolPreview(); }) {}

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
void COperationDlg::LoadConfiguration(const std::string&, int) {}
void COperationDlg::OnSaveDefaultConfig() {}
void COperationDlg::OnLoadJson() {}

} // namespace tavrion
