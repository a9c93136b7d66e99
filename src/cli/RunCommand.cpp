#include "cli/RunCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "acquisition/files/CaptureFiles.h"
#include "analysis/window/CurveReport.h"
#include "cli/AnalysisInput.h"
#include "cli/ConsoleLocations.h"
#include "cli/ConsoleSession.h"
#include "cli/ExitStatus.h"
#include "cli/InputFailure.h"
#include "cli/OperatorOption.h"
#include "cli/OutputFiles.h"
#include "cli/OutputFolder.h"
#include "cli/PlateInput.h"
#include "cli/RunConfiguration.h"
#include "cli/RunProgressLine.h"
#include "cli/StandardOutput.h"
#include "cli/StopSignal.h"
#include "common/AtomicFile.h"
#include "exchange/PlateSheet.h"
#include "exchange/ReportFormat.h"
#include "plate/MissingPixels.h"
#include "sensor/SensorControl.h"
#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "thermal/RunStartCheck.h"
#include "thermal/protocol/CaptureWait.h"

namespace tavrion {

namespace {

struct RunOptions {
    InstrumentOptions instrument;
    std::string config;
    std::string samples; // the plate, in place of the one the configuration records
    bool melt = false;
    bool noTrim = false;
    std::string out; // empty: the data folder
    std::string format = "csv";
    std::string archive;       // empty: the archive of the folder layout
    std::string operatorName;  // empty: the login name
    int unplugAtCapture = 0;   // the virtual instrument is unplugged after this capture (tests)
    int powerCutAtCapture = 0; // its main power is cut after this capture (tests)
};

enum class RunEnd { Finished, Stopped, LinkFailed, Stuck };

// How long a run that ended gives its archive to take the run's last records; the rest wait in
// the spool.
constexpr std::chrono::seconds ArchiveWaitAtEnd{10};

class HeadlessRun {
  public:
    HeadlessRun(const RunOptions& options, ConsoleToolkit& toolkit)
        : options_(options), session_(options.instrument, toolkit), toolkit_(toolkit),
          dlg_(session_.Dlg()), progress_(dlg_, isatty(STDERR_FILENO) != 0) {
        toolkit_.beforeMessage = [this] { progress_.Clear(); };
    }
    ~HeadlessRun() { toolkit_.beforeMessage = nullptr; }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    int Run();

  private:
    bool Prepare();
    void RequirePositions();
    void OpenArchive();
    // The run's records that the archive has not taken in time are left in the spool, and
    // said so.
    void SendArchive();
    RunEnd Follow();
    int Conclude(RunEnd end);
    // The progress shown, and the fault asked for on the command line injected.
    void AfterTick();
    bool Over();
    // No capture came within what the protocol allows: the board will not get there.
    bool Stuck();
    // A file of the run that lost a write is named the moment it happens.
    void ReportFailedWrites();
    void ReportFailedWrite(const std::string& problem);
    void KeepExperiment();
    // Where the run's files went, for whoever looks for them next: news, not a complaint, so
    // without the program's name.
    void ReportWhereFilesWent() const;
    int ReportLinkFailure();
    int ReportStuck();
    int WriteAnalysis();
    std::string ConfigurationName() const {
        return options_.config.empty() ? dlg_.Operation.ConfigurationPath() : options_.config;
    }
    std::filesystem::path OutFile(const std::string& prefix, const std::string& extension) const {
        return std::filesystem::path(options_.out) / (prefix + stamp_ + extension);
    }

    const RunOptions& options_;
    ConsoleSession session_;
    ConsoleToolkit& toolkit_;
    CTavrionDlg& dlg_;
    RunProgressLine progress_;
    std::string stamp_;
    std::vector<std::string> failedWrites_; // as reported
    int capturesSeen_ = 0;
    long long lastCaptureMs_ = 0; // the pages' clock when the last capture (or the run) began
    long long captureWaitMs_ = 0;
};

// The run goes on without the archive when it cannot be kept there: its data files remain.
void HeadlessRun::OpenArchive() {
    if (!options_.operatorName.empty())
        dlg_.Operator = options_.operatorName;
    const std::string problem =
        dlg_.OpenArchive(dlg_.ArchiveToUse(options_.archive), [this](const std::string& failure) {
            progress_.Clear();
            std::cerr << "tavrion-cli: " << failure << "\n";
        });
    if (!problem.empty())
        std::cerr << "tavrion-cli: " << problem << "; the run is kept in its data files only\n";
}

void HeadlessRun::SendArchive() {
    if (dlg_.ArchiveUrl().empty() || dlg_.SendArchive(ArchiveWaitAtEnd))
        return;
    std::cerr << "tavrion-cli: the archive " << dlg_.ArchiveUrl()
              << " has not taken every record of the run (" << dlg_.ArchiveStatusLine
              << "); they wait in the spool for the next program that opens it, or for "
                 "tavrion-cli archive status\n";
}

// Start-up, the configuration, and the run started as "Test cycler" starts it.
bool HeadlessRun::Prepare() {
    session_.Start();
    // Without an instrument nothing else can be told: its flash holds the calibration too.
    if (!dlg_.Ports.HidConnected)
        return false;
    // Without trim every capture goes uncorrected and the analysis reads noise as plausible
    // curves; that takes a decision.
    if (!dlg_.TrimLoaded && !options_.noTrim)
        throw InputError("no trim is loaded (no trim file, and the instrument's flash gave none), "
                         "so the captures would not be corrected; --no-trim runs without it");
    // Another instrument's trim corrects every frame wrongly; the warning above says whose.
    if (!dlg_.CalibrationWarning.empty())
        throw InputError("the trim data in force are another instrument's; the run would be "
                         "corrected with them");
    if (!options_.config.empty())
        dlg_.Operation.LoadConfigurationFile(options_.config);
    RequirePositions();
    OpenArchive();
    if (!options_.samples.empty())
        dlg_.PlateSetUp = PlateOfSamples(ReadSamplesInput(options_.samples), options_.samples);
    // Sent as the Cycler page would: never a value its fields refuse.
    for (const std::string& problem : {SentValueProblem(dlg_.Operation, dlg_.Trim, options_.melt),
                                       RunStartProblem(dlg_.Operation, dlg_.Trim, options_.melt)})
        if (!problem.empty())
            throw InputError(ConfigurationName() + ": " + problem);
    dlg_.Gra.MeltingCurveChecked() = options_.melt;
    dlg_.Gra.Files = CaptureFiles(options_.out);
    dlg_.Gra.OnTestCycler();
    stamp_ = dlg_.Run.RunStamp;
    captureWaitMs_ = 1000 * CaptureWaitSeconds(dlg_.Operation.FieldText, dlg_.Run.EstCycleSeconds,
                                               options_.melt);
    lastCaptureMs_ = dlg_.Context.toolkit.SteadyMilliseconds();
    return dlg_.Run.State == RunState::Running;
}

// Every selected channel's wells need pixels in the data positions in force, or each would
// read as an empty well.
void HeadlessRun::RequirePositions() {
    const std::uint8_t mask = dlg_.Trim.ReadChannelMask();
    for (int channel = 0; channel < SensorChannels; ++channel) {
        if ((mask >> channel & 1U) == 0)
            continue;
        if (const std::string problem = MissingPixelsProblem(*dlg_.Calibration.currentPositions,
                                                             channel, dlg_.Calibration.NWells());
            !problem.empty())
            throw InputError(toolkit_.Locations().DataPositionFile().string() + ": " + problem);
    }
}

void HeadlessRun::AfterTick() {
    progress_.Update();
    ReportFailedWrites();
    sim::VirtualInstrument* simulator = session_.Simulator();
    const int captures = CapturesTaken(dlg_.Wells);
    if (simulator && options_.unplugAtCapture > 0 && captures >= options_.unplugAtCapture)
        simulator->Unplug();
    if (simulator && options_.powerCutAtCapture > 0 && captures >= options_.powerCutAtCapture)
        simulator->CutMainPower();
}

bool HeadlessRun::Stuck() {
    const long long now = dlg_.Context.toolkit.SteadyMilliseconds();
    if (const int captures = CapturesTaken(dlg_.Wells); captures != capturesSeen_) {
        capturesSeen_ = captures;
        lastCaptureMs_ = now;
    }
    return now - lastCaptureMs_ > captureWaitMs_;
}

bool HeadlessRun::Over() {
    return StopRequested() || !dlg_.Ports.HidConnected || dlg_.Run.State != RunState::Running ||
           Stuck();
}

RunEnd HeadlessRun::Follow() {
    toolkit_.RunUntil([this] {
        AfterTick();
        return Over();
    });
    progress_.Finish();
    if (!dlg_.Ports.HidConnected)
        return RunEnd::LinkFailed;
    if (dlg_.Run.State != RunState::Running)
        return RunEnd::Finished;
    const bool stuck = !StopRequested();
    // As "OK to abort?" answered OK: the board gets the stop sequence.
    toolkit_.answers["OK to abort?"] = MessageAnswer::Ok;
    dlg_.Gra.OnTestCycler();
    if (!dlg_.Ports.HidConnected)
        return RunEnd::LinkFailed;
    return stuck ? RunEnd::Stuck : RunEnd::Stopped;
}

void HeadlessRun::ReportFailedWrites() {
    ReportFailedWrite(dlg_.Gra.Files.WriteProblem());
    ReportFailedWrite(session_.TraceProblem());
}

void HeadlessRun::ReportFailedWrite(const std::string& problem) {
    if (problem.empty() ||
        std::find(failedWrites_.begin(), failedWrites_.end(), problem) != failedWrites_.end())
        return;
    progress_.Clear();
    std::cerr << "tavrion-cli: " << problem << "\n";
    failedWrites_.push_back(problem);
}

// The experiment file keeps the configuration with the factors and temperatures of the run.
void HeadlessRun::KeepExperiment() {
    ReportFailedWrites();
    const std::filesystem::path file = OutFile("Experiment_", ".json");
    dlg_.Operation.WriteExperimentFile(file.string(), true);
    if (!std::filesystem::exists(file))
        ReportFailedWrite(file.string() + ": cannot be written");
}

void HeadlessRun::ReportWhereFilesWent() const {
    std::cerr << "The run's files are in " << std::filesystem::absolute(options_.out).string()
              << " (data file " << CaptureFiles::DataFileName(stamp_) << ")\n";
}

int HeadlessRun::ReportLinkFailure() {
    std::cerr << "tavrion-cli: the instrument link failed (" << session_.LinkProblem() << ") after "
              << CapturesTaken(dlg_.Wells) << " captures; the data so far are in " << options_.out
              << "\n";
    return ExitStatus::LinkFailed;
}

int HeadlessRun::ReportStuck() {
    std::cerr << "tavrion-cli: no capture came within " << captureWaitMs_ / 1000
              << " s, the longest the protocol allows, after " << CapturesTaken(dlg_.Wells)
              << " captures; the cycler was stopped and the data so far are in " << options_.out
              << "\n";
    return ExitStatus::LinkFailed;
}

int HeadlessRun::WriteAnalysis() {
    CurveReportSettings settings{dlg_.Calibration.NWells(), dlg_.ThresholdFraction, options_.melt,
                                 std::nullopt};
    const auto rows = AnalyseCurves(dlg_.Wells, settings);
    const bool json = options_.format == "json";
    // The same table as "analyse" gives for the run's files: with samples once the plate names any.
    std::string table;
    if (dlg_.PlateSetUp.IsBlank())
        table = json ? FormatJson(rows) : FormatCsv(rows);
    else {
        const PlateReport report = BuildPlateReport(rows, SheetOf(dlg_.PlateSetUp));
        table = json ? FormatJson(report) : FormatCsv(report);
    }
    StandardOutput::Write(table);
    const std::filesystem::path file = OutFile("Analysis_", json ? ".json" : ".csv");
    if (WriteFileAtomically(file, table))
        return ExitStatus::Success;
    ReportFailedWrite(file.string() + ": cannot be written");
    return ExitStatus::WriteFailure;
}

int HeadlessRun::Run() {
    if (!Prepare()) {
        if (StopRequested())
            return ExitStatus::Interrupted;
        session_.ReportNoLink("the run did not start");
        return ExitStatus::LinkFailed;
    }
    const int status = Conclude(Follow());
    SendArchive();
    return status;
}

int HeadlessRun::Conclude(RunEnd end) {
    KeepExperiment();
    if (end == RunEnd::LinkFailed) {
        dlg_.Gra.Runs.OnLinkLost();
        return ReportLinkFailure();
    }
    if (end == RunEnd::Stopped) {
        ReportWhereFilesWent();
        return ExitStatus::Interrupted;
    }
    if (end == RunEnd::Stuck)
        return ReportStuck();
    const int written = WriteAnalysis();
    ReportWhereFilesWent();
    if (!failedWrites_.empty())
        return ExitStatus::WriteFailure;
    if (written == ExitStatus::Success && dlg_.Gra.ThermalTestPassed == false)
        return ExitStatus::CheckFailed;
    return written;
}

std::vector<CommandFile> RunInputs(const RunOptions& options) {
    std::vector<CommandFile> inputs = InstrumentInputs(options.instrument);
    inputs.push_back({"--config", options.config.empty() ? ConsoleLocations().ConfigurationFile()
                                                         : std::filesystem::path(options.config)});
    inputs.push_back({"--samples", options.samples});
    return inputs;
}

int RunHeadless(RunOptions options) {
    CatchStopSignals();
    if (options.out.empty())
        options.out = ConsoleLocations().DataFolder().string();
    // The configuration beside the program must hold a run as one named with --config does.
    const std::string configuration =
        options.config.empty() ? ConsoleLocations().ConfigurationFile().string() : options.config;
    if (const std::string problem = ConfigurationFileProblem(configuration, options.melt);
        !problem.empty()) {
        std::cerr << "tavrion-cli: " << problem << "\n";
        return ExitStatus::BadInput;
    }
    const FoldersToMake outFolder(options.out);
    if (const std::string problem = OutputFolderProblem(options.out); !problem.empty()) {
        std::cerr << "tavrion-cli: " << options.out << ": " << problem << "\n";
        return ExitStatus::WriteFailure;
    }
    ConsoleToolkit toolkit;
    return ExitOnInputError([&] {
        RequireSeparateOutputs(RunInputs(options), {{"--trace", options.instrument.traceFile}});
        return HeadlessRun(options, toolkit).Run();
    });
}

} // namespace

void AddRunCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* run = app.add_subcommand(
        "run", "Run the protocol of Config.json as \"Test cycler\" does, then analyse it");
    AddInstrumentOptions(*run, options->instrument);
    // Only named here: the user's folders are made when a command runs, not for its help.
    run->add_option("--config", options->config,
                    "Configuration file (default: " +
                        DefaultConfigurationText(FileLocations(FactsOfThisProcess())) + ")");
    run->add_option("--samples", options->samples,
                    "Samples file (well,sample,type,quantity) of the plate: written beside the "
                    "data file and into the experiment file");
    run->add_flag("--melt", options->melt, "A melt run instead of the cycling protocol");
    run->add_flag("--no-trim", options->noTrim, "Run even when no trim is loaded (uncorrected)");
    run->add_option("--out", options->out,
                    "Folder of the run's files (default ImgData, see Files below)");
    run->add_option("--format", options->format, "Format of the analysis table")
        ->check(CLI::IsMember({"csv", "json"}));
    run->add_option("--archive", options->archive,
                    "The run archive: an SQLite file or postgresql://user@host/database; the "
                    "password comes from PGPASSWORD or ~/.pgpass (default: the configuration's "
                    "\"Archive\", else archive.sqlite, see Files below)");
    AddOperatorOption(*run, options->operatorName);
    // Unplugs the virtual instrument after capture N, to show what a lost link leaves.
    run->add_option("--sim-unplug-at", options->unplugAtCapture)->group("");
    // Cuts the virtual instrument's main power after capture N: the board never reaches the
    // next capture point.
    run->add_option("--sim-power-cut-at", options->powerCutAtCapture)->group("");
    run->final_callback([options, &status] { status = RunHeadless(*options); });
}

} // namespace tavrion
