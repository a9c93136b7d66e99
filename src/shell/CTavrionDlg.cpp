#include "shell/CTavrionDlg.h"

#include <fstream>

#include "link/Commands.h"
#include "link/TextFormat.h"
#include "shell/CAboutDlg.h"
#include "shell/ProductInfo.h"
#include "shell/ports/Toolkit.h"

namespace tavrion {

CTavrionDlg::CTavrionDlg(Toolkit& toolkit, HidBackend& backend)
    : Ports(backend, toolkit), Router(Run, toolkit), Relay(Tx, Ports, Router, toolkit),
      Gra(Relay, Run, toolkit), Trim(Relay, Tx, toolkit), Operation(Relay, Tx, toolkit),
      toolkit_(toolkit) {
    Router.SetTargets(Gra, Trim, Operation);
    Relay.SetTargets(Gra, Trim, Operation);
    Ports.SetReplyHandler([this](std::span<const std::uint8_t> report) { Router.Route(report); });
}

void CTavrionDlg::OnInitDialog() {
    const FactorySetupPaths paths = RunFactorySetup();
    Caption = std::string(ProductTitle) + " - " + paths.dataPositionFile + " + " + paths.trimFile;
    OnTabChanged(MainControlTab);
    LoadCalibrationFiles(paths);
    // Plugging notices come from the system's device monitor, which watches from the start.
    OnOpenDevice();
    Operation.LoadConfiguration({}, 1);
    if (!TrimLoaded && Ports.HidFound)
        OfferFlashTrim();
    const LocalTime now = toolkit_.Now();
    TestTimeText = Format("%4d-%.2d-%.2d_%.2d:%.2d:%.2d", now.year, now.month, now.day, now.hour,
                          now.minute, now.second);
    WellsChannelsText = Format("%d-%d-wellformat(%d)", 16, 4, 0);
    FirmwareVersionQuery();
    WriteStartupLog();
}

// The setup dialog comes with the calibration files; until then start-up runs as if the
// operator had cancelled it.
FactorySetupPaths CTavrionDlg::RunFactorySetup() { return {}; }

// Trim files and data positions come with the sensor subsystem; until then the system has no
// identity and no trim.
void CTavrionDlg::LoadCalibrationFiles(const FactorySetupPaths&) {
    TrimLoaded = false;
    SystemIdText = Format("%s-%d-%d", "", 0, 0);
    IdentityText = "System ID: " + SystemIdText + "   Trim loaded: ";
    IdentityText += TrimLoaded ? "" : "Device Trim Data Not Loaded";
}

void CTavrionDlg::InitialiseInstrument() {
    Trim.ResetSensorParameters();
    Operation.RefreshProtocolDefaults();
}

void CTavrionDlg::OfferFlashTrim() {
    if (toolkit_.ShowMessage("Read trim data from Flash?", QuestionCaption, MessageButtons::YesNo,
                             MessageIcon::Question) == MessageAnswer::Yes) {
        SystemIdText = Trim.ReadTrimFromFlash();
        IdentityText = "System ID: " + SystemIdText;
    } else {
        toolkit_.ShowMessage("Without device trim data, system will not operate properly",
                             QuestionCaption, MessageButtons::Ok, MessageIcon::Error);
    }
}

void CTavrionDlg::WriteStartupLog() {
    Gra.AppendReport("System ID: " + SystemIdText + "\r\nTest Time: " + TestTimeText +
                     "\r\nNum of Wells and Channels: " + WellsChannelsText);
    Gra.AppendReport("FW Versions: \r\n" + Router.FirmwareVersionText);
}

void CTavrionDlg::FirmwareVersionQuery() {
    commands::FirmwareVersionQuery(Tx);
    if (Ports.TemHidFound)
        Relay.ExchangeDirect();
    else
        Router.FirmwareVersionText = "Temperature HID isn't connected";
    Tx.Clear();
}

void CTavrionDlg::OnTabChanged(int tab) {
    SelectedTab = tab;
    VisiblePage = tab;
}

void CTavrionDlg::OnShowCyclerPage() { VisiblePage = CyclerTab; }

void CTavrionDlg::OnDeviceNotice(DeviceNotice notice) {
    if (notice == DeviceNotice::RemovalComplete) {
        Ports.Discover();
        Gra.AppendDebugLog("====== USB Detached======!");
        return;
    }
    if (!Ports.Discover())
        return;
    Gra.AppendDebugLog("XXXX USB ReattachXXXXX!");
    if (!TrimLoaded)
        OfferFlashTrim();
    InitialiseInstrument();
}

bool CTavrionDlg::OnClose() {
    return toolkit_.ShowMessage("OK to close?", QuestionCaption, MessageButtons::OkCancel,
                                MessageIcon::Question) == MessageAnswer::Ok;
}

void CTavrionDlg::OnAbout() {
    CAboutDlg about;
    toolkit_.RunModal(about);
}

void CTavrionDlg::OnOpenDevice() {
    if (Ports.Discover())
        InitialiseInstrument();
}

void CTavrionDlg::OnSaveData() {
    if (SaveFileName.empty()) {
        toolkit_.ShowMessage("Please fill the filename");
        return;
    }
    SaveContentText += "builder: " + Operation.ProtocolParamText;
    SaveFileName += ".txt";
    std::ofstream file(SaveFileName, std::ios::binary | std::ios::trunc);
    file << SaveContentText;
    if (!file.flush())
        toolkit_.ShowMessage("Can't write " + SaveFileName, {}, MessageButtons::Ok,
                             MessageIcon::Error);
}

} // namespace tavrion
