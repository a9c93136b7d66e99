#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/CGraDlg.h"
#include "archive/RunCorrection.h"
#include "link/CommandRelay.h"
#include "link/HidBackend.h"
#include "link/HidPorts.h"
#include "link/Packet.h"
#include "link/PageContext.h"
#include "link/ReplyRouter.h"
#include "link/RunProgress.h"
#include "sensor/CTrimDlg.h"
#include "sensor/CalibrationState.h"
#include "sensor/InstrumentIdentity.h"
#include "thermal/COperationDlg.h"

namespace tavrion {

class ArchiveWriter;
class InstrumentArchiver;
class RunArchiver;
class Toolkit;

// The paths the "Factory Test Setup" dialog hands to start-up; all empty when cancelled.
struct FactorySetupPaths {
    std::string trimFile;
    std::string extraTrimFiles[3];
    std::string dataPositionFile;
};

// The main window: owns the three pages and the instrument link for the life of the program,
// runs the start-up sequence, relays the pages' commands and follows the instrument's plugging.
class CTavrionDlg {
  public:
    enum Tab { MainControlTab = 0, ImagerTab = 1, CyclerTab = 2 };
    static constexpr const char* TabTitles[3] = {"Main control", "Imager parameters",
                                                 "Cycler parameters"};

    CTavrionDlg(Toolkit& toolkit, HidBackend& backend);
    ~CTavrionDlg();
    CTavrionDlg(const CTavrionDlg&) = delete;
    CTavrionDlg& operator=(const CTavrionDlg&) = delete;

    void OnInitDialog();
    void OnTabChanged(int tab);
    void OnDeviceNotice(DeviceNotice notice);
    // True when the operator confirmed; nothing is saved.
    bool OnClose();
    void OnAbout();
    // True when discovery found a board.
    bool OnOpenDevice();
    void FirmwareVersionQuery();
    void OnSaveData();       // 0x46A
    void OnSaveExperiment(); // "Save experiment"
    void OnShowCyclerPage(); // "HID_Send": the cycler page without changing the tab
    // Every run, factory test and flash operation from now on is kept in the archive at `url`,
    // through a writer the program never waits for; `report` hears of each record the archive
    // refuses, on this thread. Returns why the archive cannot be used at all (its address), or
    // nothing; runs are then kept in their data files only. An archive out of reach is no
    // reason: its records wait in the spool until it is back.
    std::string OpenArchive(const std::string& url, std::function<void(const std::string&)> report);
    // Waits at most `bound` until every record reached the archive, and reports what it
    // refused; whether all went. What is left waits in the spool for the next program.
    bool SendArchive(std::chrono::milliseconds bound);
    // The archive's writer's timer: reports what the archive refused and shows its state.
    void OnArchiveTick();
    static constexpr int ArchiveStatusTimer = 1;
    static constexpr int ArchiveStatusPeriodMs = 1000;
    // The archive the runs go to: `chosen` for this start, else the configuration's, else the
    // folder layout's.
    std::string ArchiveToUse(const std::string& chosen) const;
    // The archive runs are kept in, for reading them back; empty when there is none.
    const std::string& ArchiveUrl() const { return archiveUrl_; }
    // "Operator": the name typed becomes the operator, or is refused with a message saying
    // why. True when it was taken.
    bool OnOperatorEdited(const std::string& text);
    // "Save with run" in the archive: the plate of the run archived with `dataFile` corrected
    // to `plate` by the operator for `reason`; says why it cannot be, or nothing.
    std::string CorrectArchivedPlate(const std::filesystem::path& dataFile, const Plate& plate,
                                     const std::string& reason);
    // A correction made now by the operator, for `reason`.
    CorrectionStamp CorrectionStampFor(const std::string& reason) const;

    static constexpr const char* ReadFlashTrimQuestion = "Read trim data from Flash?";

    // State the window shows.
    std::string Caption;
    std::string IdentityText;
    int SelectedTab = MainControlTab;
    int VisiblePage = MainControlTab;

    // Whether a trim is in force: the start-up trim file, or the instrument's own calibration
    // taken from its flash or kept from it.
    bool TrimLoaded = false;
    // Why the trim in force is not the attached instrument's; empty when it is, or unknown.
    std::string CalibrationWarning;
    std::string ExperimentFileName;
    // Who operates the program, kept with every run, factory test and flash record: the login
    // name until another is chosen.
    std::string Operator;

    // "Archive: connected, nothing pending", or why not; empty without an archive.
    std::string ArchiveStatusLine;

    // The "Save data" request.
    std::string SaveContentText;
    std::string SaveFileName;

    TxPacket Tx;
    RunProgress Run;
    HidPorts Ports;
    ReplyRouter Router;
    CommandRelay Relay;
    PageContext Context;
    CalibrationState Calibration;
    WellSeries Wells;
    Plate PlateSetUp; // what each well holds, for labels, exports and the run's files
    ThresholdFractions ThresholdFraction = DefaultThresholdFractions;
    CGraDlg Gra;
    CTrimDlg Trim;
    COperationDlg Operation;

  private:
    FactorySetupPaths RunFactorySetup();
    void LoadTrimFiles(const FactorySetupPaths& paths);
    void LoadPositionFile(const std::string& path);
    void ShowIdentity();
    void InitialiseInstrument();
    void OfferFlashTrim();
    // Reads whose calibration the attached instrument's flash holds, and where it is kept.
    void IdentifyAttachedInstrument();
    // In the user's folders: the calibration kept for the attached instrument, if any.
    void TakeKeptCalibration();
    void KeepInstrumentCalibration();
    void WarnOfAnotherInstrumentsCalibration();
    std::filesystem::path InstrumentFile(const char* name) const;
    // Why the calibration in force is not the attached instrument's; empty when it is.
    std::string InForceMismatch() const;
    void WriteStartupLog();
    // Stops the recording and closes the archive.
    void CloseArchive();

    Toolkit& toolkit_;
    std::unique_ptr<ArchiveWriter> archiveWriter_;
    std::unique_ptr<RunArchiver> archiver_;
    std::unique_ptr<InstrumentArchiver> instrumentArchiver_;
    std::function<void(const std::string&)> archiveReport_;
    std::string archiveUrl_;
    std::optional<InstrumentIdentity> attached_;
    // Where the attached instrument's calibration is kept; empty unless it is kept per
    // instrument and an instrument with a calibration in its flash is attached.
    std::filesystem::path instrumentFolder_;
};

} // namespace tavrion
