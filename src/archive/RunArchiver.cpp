/*
 * Turns the events of a run into scripts for the archive and hands them to the writer in the order
 * they occur. RunStarted makes the key that ties the later scripts to the run, and RunEnded drops
 * it, so captures and ends that arrive without a start are ignored. The sources are read on the
 * caller's thread at the moment of each event; only the analysis at the end is left to the
 * writer's thread.
 */
#include "archive/RunArchiver.h"

#include <pwd.h>
#include <unistd.h>

#include "acquisition/files/CaptureFiles.h"
#include "analysis/window/CurveReport.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveValues.h"
#include "archive/RecordKey.h"
#include "common/TextConversion.h"
#include "common/TextFormat.h"
#include "exchange/PlateSheet.h"
#include "link/RunProgress.h"
#include "plate/Plate.h"
#include "ports/Toolkit.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

namespace {

// What a record of a run the archive refuses leaves of the run.
constexpr const char* RunNotArchived = "this run is kept in its data files only";

// Leaving the switch, as a lost link does, reaches the final return, so a value outside the three
// cases would also count as LinkLost.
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
    // The address decides, not the content: only a trim pointer to the calibration's own flashTrim
    // gives "flash:". With chips A and B the text is "flash: A B"; a set without chips leaves the
    // bare prefix.
    std::string text = trim == &calibration.flashTrim ? "flash:" : "file:";
    for (const TrimChip& chip : trim->Chips)
        text += " " + chip.Name;
    return text;
}

std::string OperatorName() {
    // Goes by the effective user; an id without an account entry is returned as its number.
    if (const passwd* account = getpwuid(geteuid()))
        return account->pw_name;
    return std::to_string(geteuid());
}

std::string ArchiveTime(const LocalTime& t) {
    // Zero padding keeps text order equal to time order: unpadded, month 10 would sort before
    // month 3.
    return Format("%4d-%.2d-%.2dT%.2d:%.2d:%.2d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
}

RunArchiver::RunArchiver(ArchiveWriter& writer, RunSources sources)
    : writer_(writer), sources_(sources) {}

RunHeader RunArchiver::Header(const LocalTime& at) const {
    RunHeader header;
    header.key = key_;
    header.stamp = sources_.run.RunStamp;
    header.startedAt = ArchiveTime(at);
    header.melt = sources_.run.MeltRunFlag;
    header.operatorName = sources_.operatorName ? sources_.operatorName() : OperatorName();
    header.systemId = sources_.calibration.SystemIdText;
    header.firmware = OneLine(sources_.firmware);
    header.trim = TrimDescription(sources_.calibration);
    // Built from header.stamp, which must be set before this.
    header.dataFile = (sources_.files.Folder() / CaptureFiles::DataFileName(header.stamp)).string();
    header.nWells = sources_.calibration.NWells();
    header.thresholds = sources_.thresholds;
    header.settings = sources_.settings ? sources_.settings() : std::string();
    return header;
}

void RunArchiver::Submit(ArchiveScript script, const char* doing) {
    // The script is already complete here, so the callable only hands out a copy of what it holds.
    writer_.Submit([script = std::move(script)] { return script; }, doing, RunNotArchived);
}

void RunArchiver::RunStarted(const LocalTime& at) {
    // Counts left from the previous run would make the first captures of this one look already
    // stored.
    stored_ = {};
    key_ = NewRecordKey();
    ArchiveScript script = RunStartScript(Header(at));
    script.Append(PlateScript(RunRef::Key(key_),
                              ArchivedSamples(sources_.plate, sources_.calibration.NWells()),
                              ArchivedTargets(sources_.plate)));
    Submit(std::move(script), "record the run's start");
}

void RunArchiver::CaptureTaken() {
    if (key_.empty())
        return;
    Submit(
        CapturesScript(RunRef::Key(key_), sources_.wells, sources_.calibration.NWells(), stored_),
        "record a capture");
    // Must follow the script above, which takes the captures beyond the old counts: with 3 stored
    // and 4 held, it records the fourth. The counts advance on submission, without waiting for the
    // write.
    stored_ = CapturesHeld(sources_.wells);
}

// A run cut short is analysed as far as it got, as `analyse` does its data file: from copies
// of the run's wells and plate, on the writer's thread, while the next run may begin.
void RunArchiver::RunEnded(RunEnding end, const LocalTime& at,
                           const std::optional<ThermalVerdict>& thermal) {
    if (key_.empty())
        return;
    RunClosing closing;
    closing.outcome = OutcomeOf(end);
    closing.endedAt = ArchiveTime(at);
    if (thermal) {
        closing.thermalPassed = thermal->passed;
        closing.thermalFigures = thermal->figures;
    }
    const CurveReportSettings settings{sources_.calibration.NWells(), sources_.thresholds,
                                       sources_.run.MeltRunFlag, std::nullopt};
    writer_.Submit(
        [run = RunRef::Key(key_), closing, settings, wells = sources_.wells,
         plate = sources_.plate]() mutable {
            // The curves are drawn from closing.analysis, so the analysis comes first; the lambda
            // is mutable because it fills in its own copy of `closing`.
            closing.analysis = AnalyseCurves(wells, settings);
            closing.standardCurves = StandardCurvesOf(closing.analysis, plate, settings.melt);
            return RunEndScript(run, closing, wells);
        },
        "record the run's end", RunNotArchived);
    key_.clear();
}

} // namespace tavrion
