// The protocol's handlers of the Cycler parameters page, each handed to the object that owns
// its concern.
#include "ports/Chart.h"
#include "thermal/COperationDlg.h"
#include "thermal/protocol/ProtocolParamFile.h"
#include "thermal/protocol/ProtocolPreview.h"

namespace tavrion {

void COperationDlg::SetChart(Chart& chart) {
    // Stored first, because DrawProtocolPreview draws on chart_ and not on the parameter; the
    // chart is prepared before anything is drawn on it.
    chart_ = &chart;
    PrepareProtocolChart(chart);
    DrawProtocolPreview();
}

void COperationDlg::OnFieldLeave(ProtocolField field) {
    protocolEditor_.OnFieldLeave(field);
}

void COperationDlg::OnAnnealing2Switch() {
    protocolEditor_.OnAnnealing2Switch();
}

void COperationDlg::OnExtensionSwitch() {
    protocolEditor_.OnExtensionSwitch();
}

void COperationDlg::OnMaxRampSwitch() {
    protocolEditor_.OnMaxRampSwitch();
}

void COperationDlg::OnShowSimulation() {
    DrawProtocolPreview();
}

void COperationDlg::OnSaveProtocol() {
    RequestProtocolSave(*this);
}

void COperationDlg::OnLoadProtocol() {
    LoadProtocolParamFile(*this, context_.toolkit);
}

void COperationDlg::DrawProtocolPreview() {
    // Runs even before SetChart, when chart_ is null, so DrawPreview has to accept a null chart.
    // The editor and the download reach it too, through the callbacks given to them in the
    // constructor.
    DrawPreview(*this, context_.run, chart_);
}

void COperationDlg::CommitOvershoot() {
    protocolDownload_.CommitOvershoot();
}

void COperationDlg::StartRun() {
    protocolDownload_.StartRun();
}

void COperationDlg::StopRun() {
    protocolDownload_.StopRun();
}

// The CyclerTarget entry takes the same path as StartRun, so a run begun from elsewhere goes
// through protocolDownload_ as well.
void COperationDlg::Start() {
    StartRun();
}

void COperationDlg::Stop() {
    StopRun();
}

void COperationDlg::ResetSentProtocol() {
    protocolDownload_.ResetSentProtocol();
}

} // namespace tavrion
