#include "archive/RunArchiver.h"

#include <pwd.h>
#include <unistd.h>

#include "acquisition/files/CaptureFiles.h"
#include "analysis/window/CurveReport.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveValues.h"
#include "common/TextConversion.h"
#include "common/TextFormat.h"
#include "exchange/PlateSheet.h"
#include "link/RunProgress.h"
#include "plate/Plate.h"
#include "ports/Toolkit.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

namespace {

RunOutcome OutcomeOf(RunEnding end) {
    switch (end) {
    case RunEnding::Done:
        return RunOutcome::Done;
    case RunEnding::Aborted:
        return RunOutcome::Aborted;
    case RunEnding::LinkLost:
        break;
    }
    return RunOutcome::LinkLost;
}

} // namespace

std::vector<ChannelCurve> StandardCurvesOf(const std::vector<CurveRow>& analysis,
                                           const Plate& plate, bool melt) {
    if (melt || plate.IsBlank())
        return {};
    return BuildPlateReport(analysis, SheetOf(plate)).curves;
}

std::string TrimDescription(const CalibrationState& calibration) {
    const TrimSet* trim = calibration.currentTrim;
    if (!trim)
        return "none";
    std::string text = trim == &calibration.flashTrim ? "flash:" : "file:";
    for (const TrimChip& chip : trim->Chips)
        text += " " + chip.Name;
    return text;
}

std::string OperatorName() {
    if (const passwd* account = getpwuid(geteuid()))
        return account->pw_name;
    return std::to_string(geteuid());
}

std::string ArchiveTime(const LocalTime& t) {
    return Format("%4d-%.2d-%.2dT%.2d:%.2d:%.2d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
}

RunArchiver::RunArchiver(std::unique_ptr<ArchiveConnection> connection, RunSources sources,
                         Report report)
    : connection_(std::move(connection)), archive_(*connection_), sources_(sources),
      report_(std::move(report)) {}

RunHeader RunArchiver::Header(const LocalTime& at) const {
    RunHeader header;
    header.stamp = sources_.run.RunStamp;
    header.startedAt = ArchiveTime(at);
    header.melt = sources_.run.MeltRunFlag;
    header.operatorName = sources_.operatorName ? sources_.operatorName() : OperatorName();
    header.systemId = sources_.calibration.SystemIdText;
    header.firmware = OneLine(sources_.firmware);
    header.trim = TrimDescription(sources_.calibration);
    header.dataFile = (sources_.files.Folder() / CaptureFiles::DataFileName(header.stamp)).string();
    header.nWells = sources_.calibration.NWells();
    header.thresholds = sources_.thresholds;
    header.settings = sources_.settings ? sources_.settings() : std::string();
    return header;
}

template <typename Work> void RunArchiver::Keep(Work work) {
    try {
        work();
    } catch (const ArchiveError& e) {
        runId_.reset();
        report_(std::string(e.what()) + "; this run is kept in its data files only");
    }
}

void RunArchiver::RunStarted(const LocalTime& at) {
    stored_ = {};
    Keep([&] {
        runId_ = archive_.BeginRun(Header(at));
        archive_.RecordPlate(*runId_,
                             ArchivedSamples(sources_.plate, sources_.calibration.NWells()),
                             ArchivedTargets(sources_.plate));
    });
}

void RunArchiver::CaptureTaken() {
    if (runId_)
        Keep([&] {
            archive_.AppendCaptures(*runId_, sources_.wells, sources_.calibration.NWells(),
                                    stored_);
        });
}

// A run cut short is analysed as far as it got, as `analyse` does its data file.
RunClosing RunArchiver::Closing(RunEnding end, const LocalTime& at,
                                const std::optional<ThermalVerdict>& thermal) const {
    RunClosing closing;
    closing.outcome = OutcomeOf(end);
    closing.endedAt = ArchiveTime(at);
    if (thermal) {
        closing.thermalPassed = thermal->passed;
        closing.thermalFigures = thermal->figures;
    }
    closing.analysis =
        AnalyseCurves(sources_.wells, {sources_.calibration.NWells(), sources_.thresholds,
                                       sources_.run.MeltRunFlag, std::nullopt});
    closing.standardCurves =
        StandardCurvesOf(closing.analysis, sources_.plate, sources_.run.MeltRunFlag);
    return closing;
}

void RunArchiver::RunEnded(RunEnding end, const LocalTime& at,
                           const std::optional<ThermalVerdict>& thermal) {
    if (!runId_)
        return;
    Keep([&] { archive_.EndRun(*runId_, Closing(end, at, thermal), sources_.wells); });
    runId_.reset();
}

} // namespace tavrion
