/*
 * Wires the instrument link, the pages and the shared calibration together, then drives start-up,
 * replugging, archiving and saving. Incoming reports go from Ports to Router, which knows the
 * pages as its targets. At start-up the chosen paths and the identity read from the attached flash
 * decide which trim and position files are loaded; a kept image or a flash read can step in when
 * no trim file loads. TrimLoaded carries that outcome from step to step, so their order matters.
 * Beside this, recorders given to the pages feed one ArchiveWriter, which a timer polls for
 * refusals and status.
 */
#include "shell/CTavrionDlg.h"

#include <filesystem>
#include <fstream>

#include "acquisition/IntTimeDlg.h"
#include "archive/ArchiveAddress.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveWriter.h"
#include "archive/InstrumentArchiver.h"
#include "archive/RecordedText.h"
#include "archive/RunArchiver.h"
#include "archive/RunPlateCorrection.h"
#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "link/Commands.h"
#include "ports/ProductInfo.h"
#include "ports/Toolkit.h"
#include "shell/CAboutDlg.h"
#include "thermal/RunStartCheck.h"

namespace tavrion {

namespace {

// The instrument's own calibration as the program took it from the flash.
constexpr const char* KeptImageName = "flash-image.txt";
// How long a program that closes waits for its archive; the rest waits in the spool.
constexpr std::chrono::seconds ClosingArchiveWait{3};

} // namespace

// Members are built in the header's declaration order, whatever the order here. Gra is handed Trim
// before Trim is constructed, so Gra's constructor may keep the reference but must not use the
// object. toolkit_ is declared last of those set here, which is why the other members are given
// the parameter instead.
CTavrionDlg::CTavrionDlg(Toolkit& toolkit, HidBackend& backend)
    : Ports(backend, toolkit), Router(Run, toolkit),
      Relay(Tx, Ports, Router, toolkit), Context{Tx, Relay, Ports, Router, Run, toolkit},
      Gra(Context, {Calibration, Wells, Trim, PlateSetUp}), Trim(Context, Calibration, Gra),
      Operation(Context,
                {Trim, Wells, ThresholdFraction, Calibration.positionValues.NWells, PlateSetUp}),
      toolkit_(toolkit) {
    Operator = OperatorName();
    // The link objects exist before the pages, so they learn their targets only here, once all
    // three pages are built.
    Router.SetTargets(Gra, Trim, Operation);
    Relay.SetTargets(Gra, Trim, Operation);
    Gra.SetImager(Trim);
    // The check is evaluated when it is called, so it sees the settings of that moment, not those
    // of construction.
    Gra.Runs.SetStartCheck(
        [this] { return RunStartProblem(Operation, Trim, Gra.MeltingCurveChecked()); });
    Ports.SetReplyHandler([this](std::span<const std::uint8_t> report) { Router.Route(report); });
    Trim.Flash.ShowInformation = [this](const std::string& text) { IdentityText = text; };
}

// Runs while the pages are still alive, because the recorders have to be taken from them before
// any member is destroyed.
CTavrionDlg::~CTavrionDlg() {
    CloseArchive();
}

// Does no harm when no archive is open. The order matters: the pages drop their recorder pointers
// first, then the archivers go, and the writer they were built on goes last. The final drain can
// still call the report callback, even from the destructor, so whatever that callback captures
// must outlive this window.
void CTavrionDlg::CloseArchive() {
    Gra.Runs.SetRecorder(nullptr);
    Gra.SetFactoryRecorder(nullptr);
    Trim.Flash.SetRecorder(nullptr);
    instrumentArchiver_.reset();
    archiver_.reset();
    if (archiveWriter_) {
        toolkit_.StopTimer({this, ArchiveStatusTimer});
        SendArchive(ClosingArchiveWait);
    }
    archiveWriter_.reset();
    archiveUrl_.clear();
    ArchiveStatusLine.clear();
}

// Closing the previous archive comes first and can take up to ClosingArchiveWait. If the new
// address is then refused, no archive is open and ArchiveUrl() is empty.
std::string CTavrionDlg::OpenArchive(const std::string& url,
                                     std::function<void(const std::string&)> report) {
    CloseArchive();
    try {
        archiveWriter_ =
            std::make_unique<ArchiveWriter>(url, toolkit_.Locations().ArchiveSpoolFolder());
    } catch (const ArchiveError& e) {
        return e.what();
    }
    // Replaced only after the old archive has closed, so its last refusals went to the callback
    // that was given with it.
    archiveReport_ = std::move(report);
    // The settings and the operator are passed as functions, so a later edit shows up the next
    // time the archiver asks for them.
    archiver_ = std::make_unique<RunArchiver>(
        *archiveWriter_,
        RunSources{Run, Wells, Calibration, ThresholdFraction, Router.FirmwareVersionText,
                   Gra.Files, PlateSetUp, [this] { return Operation.SettingsText(); },
                   [this] { return Operator; }});
    instrumentArchiver_ = std::make_unique<InstrumentArchiver>(
        *archiveWriter_,
        InstrumentSources{Calibration, Router.FirmwareVersionText, [this] { return Operator; }});
    Gra.Runs.SetRecorder(archiver_.get());
    Gra.SetFactoryRecorder(instrumentArchiver_.get());
    Trim.Flash.SetRecorder(instrumentArchiver_.get());
    archiveUrl_ = url;
    toolkit_.StartTimer({this, ArchiveStatusTimer}, ArchiveStatusPeriodMs,
                        [this] { OnArchiveTick(); });
    // Fills the status line at once instead of leaving it empty for the first timer period of 1000
    // ms.
    OnArchiveTick();
    return {};
}

bool CTavrionDlg::OnOperatorEdited(const std::string& text) {
    const std::string problem = RecordedTextProblem(RecordedText::Operator, text);
    if (!problem.empty()) {
        toolkit_.ShowMessage("Not taken as the operator: " + problem + ". The operator stays " +
                                 Operator + ".",
                             {}, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    Operator = KeptText(text);
    return true;
}

// Works on the archive by its address and does not pass through archiveWriter_.
std::string CTavrionDlg::CorrectArchivedPlate(const std::filesystem::path& dataFile,
                                              const Plate& plate, const std::string& reason) {
    return CorrectRunPlate(archiveUrl_, dataFile, plate, CorrectionStampFor(reason));
}

CorrectionStamp CTavrionDlg::CorrectionStampFor(const std::string& reason) const {
    return {ArchiveTime(toolkit_.Now()), Operator, KeptText(reason)};
}

// Without an archive there is nothing to send, which counts as success. The tick after the drain
// reports new refusals and refreshes the status line without waiting for the timer.
bool CTavrionDlg::SendArchive(std::chrono::milliseconds bound) {
    if (!archiveWriter_)
        return true;
    const bool sent = archiveWriter_->Drain(bound);
    OnArchiveTick();
    return sent;
}

// Called by the timer and by SendArchive. The report callback must not close or reopen the
// archive, since the writer is used again after the loop.
void CTavrionDlg::OnArchiveTick() {
    if (!archiveWriter_)
        return;
    for (const std::string& problem : archiveWriter_->TakeProblems())
        if (archiveReport_)
            archiveReport_(problem);
    ArchiveStatusLine = "Archive: " + ArchiveStatusText(archiveWriter_->Status());
}

std::string CTavrionDlg::ArchiveToUse(const std::string& chosen) const {
    // The qualification is needed: inside this member the plain name would find the member itself,
    // not the free function.
    return tavrion::ArchiveToUse(chosen, Operation.ArchiveUrl, toolkit_.Locations().ArchiveFile());
}

void CTavrionDlg::OnInitDialog() {
    const FactorySetupPaths paths = RunFactorySetup();
    Caption = std::string(ProductTitle) + " - " + paths.dataPositionFile + " + " + paths.trimFile;
    OnTabChanged(MainControlTab);
    // Plugging notices come from the system's device monitor, which watches from the start.
    const bool boardFound = Ports.Discover();
    // Whose calibration this start needs is what the instrument's flash says.
    IdentifyAttachedInstrument();
    // Must follow the identification, because InstrumentFile builds its paths from the folder
    // found there.
    LoadTrimFiles(paths);
    LoadPositionFile(paths.dataPositionFile);
    // The imager page shows only the channels the position file configures.
    Trim.OnInitDialog();
    ShowIdentity();
    // Comes after ShowIdentity, since a kept image replaces the text saying that no trim is
    // loaded, and before the flash question below, which is not asked once TrimLoaded is set.
    TakeKeptCalibration();
    if (boardFound)
        InitialiseInstrument();
    Operation.LoadDefaultConfiguration();
    // What discovery found counts: a failed write since then clears the link flags.
    if (!TrimLoaded && boardFound)
        OfferFlashTrim();
    else
        WarnOfAnotherInstrumentsCalibration();
    const LocalTime now = toolkit_.Now();
    // For example, 7 March 2026 at 9:05:02 gives "2026-03-07_09:05:02".
    Calibration.TestTimeText = Format("%4d-%.2d-%.2d_%.2d:%.2d:%.2d", now.year, now.month, now.day,
                                      now.hour, now.minute, now.second);
    const DataPositions& positions = *Calibration.currentPositions;
    // 96 wells, 4 channels and well format 1 give "96-4-wellformat(1)".
    Calibration.WellsChannelsText =
        Format("%d-%d-wellformat(%d)", positions.nwells, positions.nchannels, positions.wellformat);
    // Asked before the log is written, because the log includes FirmwareVersionText.
    FirmwareVersionQuery();
    WriteStartupLog();
}

FactorySetupPaths CTavrionDlg::RunFactorySetup() {
    IntTimeDlg setup(toolkit_);
    if (!toolkit_.RunModal(setup))
        return {};
    const auto& p = setup.Paths;
    return {p[0], {p[1], p[2], p[3]}, p[IntTimeDlg::PositionField]};
}

// A path chosen in the setup dialog wins, then the attached instrument's own file where
// calibration is kept per instrument, then the folder layout's file. currentTrim is set even if
// loading fails, so it is not null afterwards.
void CTavrionDlg::LoadTrimFiles(const FactorySetupPaths& paths) {
    TrimSet& trim = Calibration.mainTrim;
    Calibration.currentTrim = &trim;
    const std::filesystem::path path =
        !paths.trimFile.empty() ? std::filesystem::path(paths.trimFile)
        : toolkit_.Locations().KeepsCalibrationPerInstrument() ? InstrumentFile("trim.dat")
                                                               : toolkit_.Locations().TrimFile();
    // TrimLoaded follows from the main file alone, which fills slot 0.
    TrimLoaded = trim.LoadTrimFile(path);
    if (!TrimLoaded)
        return;
    trim.ParseTrimBlocks(0);
    // Slot 1 takes extraTrimFiles[0], slot 2 takes [1] and so on; with three such paths, TrimSlots
    // can be at most 4.
    for (int slot = 1; slot < TrimSlots; ++slot) {
        trim.LoadTrimFile(paths.extraTrimFiles[slot - 1]);
        trim.ParseTrimBlocks(slot);
    }
}

// Picks the file by the same precedence as LoadTrimFiles. Problems do not stop the loading; they
// are gathered from reading and from building the table, then shown in one message.
void CTavrionDlg::LoadPositionFile(const std::string& path) {
    PositionFileValues& values = Calibration.positionValues;
    DataPositions& table = Calibration.mainPositions;
    const std::filesystem::path file = !path.empty() ? std::filesystem::path(path)
                                       : toolkit_.Locations().KeepsCalibrationPerInstrument()
                                           ? InstrumentFile("dataposition.ini")
                                           : toolkit_.Locations().DataPositionFile();
    std::vector<std::string> problems = LoadDataPositions(file, values, table);
    // An empty first well text means there are no well descriptions to build from, so the table
    // stays as LoadDataPositions left it.
    if (!values.wellTexts[0].empty())
        for (auto& problem : BuildDataPositions(values, table))
            problems.push_back(std::move(problem));
    // Set before the early return, because later start-up steps dereference this pointer whether
    // or not there were problems.
    Calibration.currentPositions = &table;
    if (problems.empty())
        return;
    std::string text =
        "The data position file " + file.string() + " holds more than the instrument can have:";
    for (const auto& problem : problems)
        text += "\n- " + problem;
    toolkit_.ShowMessage(text + "\nThe rest of the file is used.", QuestionCaption,
                         MessageButtons::Ok, MessageIcon::Warning);
}

void CTavrionDlg::ShowIdentity() {
    const DataPositions& table = Calibration.mainPositions;
    const PositionFileValues& values = Calibration.positionValues;
    // A table with version 0 has no model text to use, so the single model character stands in:
    // model 'Q' with serial parts 3 and 12 gives "Q-3-12".
    const std::string model = table.version != 0 ? table.modelText : std::string(1, values.model);
    Calibration.SystemIdText = Format("%s-%d-%d", model.c_str(), values.sn1, values.sn2);
    IdentityText = "System ID: " + Calibration.SystemIdText + "   Trim loaded: ";
    if (!TrimLoaded) {
        IdentityText += "Device Trim Data Not Loaded";
        return;
    }
    // The slot names are separated by a space, with none after the last.
    for (int slot = 0; slot < TrimSlots; ++slot)
        IdentityText += Calibration.mainTrim.Chips[static_cast<std::size_t>(slot)].Name +
                        (slot < TrimSlots - 1 ? " " : "");
}

void CTavrionDlg::InitialiseInstrument() {
    Trim.ResetSensorParameters();
    Operation.ResetSentProtocol();
}

void CTavrionDlg::OfferFlashTrim() {
    if (toolkit_.ShowMessage(ReadFlashTrimQuestion, QuestionCaption, MessageButtons::YesNo,
                             MessageIcon::Question) == MessageAnswer::Yes) {
        // A read that yields no identification changes nothing here, so TrimLoaded stays false.
        if (const auto identification = Trim.ReadTrimFromFlash()) {
            Calibration.SystemIdText = *identification;
            IdentityText = "System ID: " + *identification;
            TrimLoaded = true;
            CalibrationWarning.clear();
            // Last, since it stores the calibration that the read has just put in force.
            KeepInstrumentCalibration();
        }
    } else {
        toolkit_.ShowMessage("Without device trim data, system will not operate properly",
                             QuestionCaption, MessageButtons::Ok, MessageIcon::Error);
    }
}

void CTavrionDlg::IdentifyAttachedInstrument() {
    attached_ = Trim.Flash.ReadAttachedIdentity();
    // Cleared before the test, so that an instrument without a readable identity does not inherit
    // the folder of the one attached before it.
    instrumentFolder_.clear();
    if (attached_ && toolkit_.Locations().KeepsCalibrationPerInstrument())
        instrumentFolder_ = toolkit_.Locations().InstrumentFolder(attached_->systemId);
}

// Nothing to read while no instrument says whose calibration it needs.
std::filesystem::path CTavrionDlg::InstrumentFile(const char* name) const {
    return instrumentFolder_.empty() ? std::filesystem::path() : instrumentFolder_ / name;
}

void CTavrionDlg::TakeKeptCalibration() {
    // The image is tried only when no trim is in force and the instrument's folder is known; a
    // trim file that loaded is never replaced here.
    if (TrimLoaded || instrumentFolder_.empty() ||
        !Trim.Flash.InstallKeptCalibration(InstrumentFile(KeptImageName)))
        return;
    TrimLoaded = true;
    IdentityText = "System ID: " + Calibration.SystemIdText;
}

// The flash's calibration, kept as its image and its data positions for the analysis of the
// instrument's data files.
void CTavrionDlg::KeepInstrumentCalibration() {
    // Without a folder for this instrument nothing is kept, and no message is shown.
    if (instrumentFolder_.empty())
        return;
    std::string problem = Trim.Flash.KeepCalibration(InstrumentFile(KeptImageName));
    const DataPositions& table = *Calibration.currentPositions;
    // The identity comes from the table in force, not from Calibration.positionValues, which
    // LoadPositionFile filled from a file.
    PositionFileValues values;
    values.model = table.model;
    values.sn1 = table.sn1;
    values.sn2 = table.sn2;
    // The positions are written only if the image was kept, so the first failure is the one
    // reported.
    if (problem.empty() && !WriteFileAtomically(InstrumentFile("dataposition.ini"),
                                                FormatDataPositions(table, values)))
        problem = "the instrument's data positions cannot be kept in " +
                  InstrumentFile("dataposition.ini").string();
    if (!problem.empty())
        toolkit_.ShowMessage("Cannot keep the trim data: " + problem, QuestionCaption,
                             MessageButtons::Ok, MessageIcon::Warning);
}

// An empty result can also mean that nothing is attached or no calibration is set, so it does not
// prove a match.
std::string CTavrionDlg::InForceMismatch() const {
    if (!attached_ || !Calibration.currentPositions || !Calibration.currentTrim)
        return {};
    return CalibrationMismatch(IdentityOf(*Calibration.currentPositions, *Calibration.currentTrim),
                               *attached_);
}

void CTavrionDlg::WarnOfAnotherInstrumentsCalibration() {
    if (!TrimLoaded)
        return;
    // Assigned even when empty, which removes a warning left from an instrument attached earlier.
    CalibrationWarning = InForceMismatch();
    if (!CalibrationWarning.empty())
        toolkit_.ShowMessage(CalibrationWarning, QuestionCaption, MessageButtons::Ok,
                             MessageIcon::Warning);
}

void CTavrionDlg::WriteStartupLog() {
    Gra.AppendReport(InformationText(Calibration));
    Gra.AppendReport("FW Versions: \r\n" + Router.FirmwareVersionText);
}

void CTavrionDlg::FirmwareVersionQuery() {
    commands::FirmwareVersionQuery(Tx);
    if (Ports.TemHidFound)
        Relay.ExchangeDirect();
    else
        Router.FirmwareVersionText = "Temperature HID isn't connected";
    // Tx is shared with the other commands, so it is emptied on both paths, even when the query
    // was not sent.
    Tx.Clear();
}

void CTavrionDlg::OnTabChanged(int tab) {
    SelectedTab = tab;
    VisiblePage = tab;
}

void CTavrionDlg::OnShowCyclerPage() {
    VisiblePage = CyclerTab;
}

void CTavrionDlg::OnDeviceNotice(DeviceNotice notice) {
    if (notice == DeviceNotice::RemovalComplete) {
        // A running run hears of the lost link before the ports are searched again.
        if (Run.State == RunState::Running)
            Gra.Runs.OnLinkLost();
        Ports.Discover();
        Gra.AppendDebugLog("====== USB Detached======!");
        return;
    }
    if (!Ports.Discover())
        return;
    Gra.AppendDebugLog("XXXX USB ReattachXXXXX!");
    IdentifyAttachedInstrument();
    // Another instrument plugged in takes its own kept calibration, not the one in force.
    if (!instrumentFolder_.empty() && !InForceMismatch().empty())
        TrimLoaded = false;
    // If another instrument's calibration was in force, TrimLoaded has just been cleared: the kept
    // image is tried first, and the flash question follows only if none was installed. When the
    // same instrument returns with its trim in force, this call does nothing and no question is
    // asked.
    TakeKeptCalibration();
    if (!TrimLoaded)
        OfferFlashTrim();
    else
        WarnOfAnotherInstrumentsCalibration();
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

bool CTavrionDlg::OnOpenDevice() {
    if (!Ports.Discover())
        return false;
    InitialiseInstrument();
    return true;
}

void CTavrionDlg::OnSaveExperiment() {
    FileChooserRequest request;
    request.save = true;
    request.defaultExtension = ".json";
    request.defaultName = ExperimentFileName;
    request.overwritePrompt = true;
    request.filter = "JSON(*.json)|*.json|TXT(*.txt)|*.txt|All Files(*.*)|*.*||";
    // No path comes back when the operator cancels, and then nothing is written.
    if (const auto path = toolkit_.ChooseFile(request))
        Operation.WriteExperimentFile(*path, true);
}

// Extends both request fields in place, so they must be set afresh before each call, as
// CParsaveDlg::OnOK does. The name "run1" becomes "run1.txt", and an existing file of that name is
// overwritten without asking.
void CTavrionDlg::OnSaveData() {
    if (SaveFileName.empty()) {
        toolkit_.ShowMessage("Please fill the filename");
        return;
    }
    SaveContentText += "builder: " + Operation.ProtocolParamText;
    SaveFileName += ".txt";
    std::ofstream file(SaveFileName, std::ios::binary | std::ios::trunc);
    file << SaveContentText;
    // A failed open leaves the stream in a failed state, so this one check covers opening, writing
    // and flushing.
    if (!file.flush())
        toolkit_.ShowMessage("Can't write " + SaveFileName, {}, MessageButtons::Ok,
                             MessageIcon::Error);
}

} // namespace tavrion
