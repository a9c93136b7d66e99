#pragma once

#include <optional>
#include <string>
#include <vector>

#include "acquisition/factory/ThermalAnalysis.h"
#include "analysis/window/CurveReport.h"
#include "archive/RunCorrection.h"
#include "exchange/PlateReport.h"
#include "plate/ThresholdFraction.h"
#include "plate/WellSeries.h"

namespace tavrion {

// How a run ended, as the archive keeps it; a run still "running" in the archive was stopped
// without an end: its program was killed or its station lost power.
// Interrupted: found still running after its program was gone.
enum class RunOutcome { Running, Done, Aborted, LinkLost, Interrupted };
const char* OutcomeText(RunOutcome outcome);
// "pass", "fail", or empty for no verdict.
std::string VerdictText(std::optional<bool> passed);

// What is known of a run when it starts.
struct RunHeader {
    // Made at the run's start: names the run in every archive and spool it goes to. Empty for
    // a run archived before keys were kept.
    std::string key;
    std::string stamp;     // the data files' time stamp
    std::string startedAt; // "YYYY-MM-DDTHH:MM:SS", local time
    bool melt = false;
    std::string operatorName;
    std::string systemId;
    std::string firmware;
    std::string trim; // the trim in force and where it came from
    std::string dataFile;
    int nWells = WellSeries::Wells;
    ThresholdFractions thresholds = DefaultThresholdFractions;
    // The protocol as sent, the integration times, gain and channels: the run's experiment
    // file without its values. Read back by RunArchive::Load only, not by listings.
    std::string settings;
};

// What is known of a run when it ends.
struct RunClosing {
    RunOutcome outcome = RunOutcome::Done;
    std::string endedAt; // "YYYY-MM-DDTHH:MM:SS", local time
    std::optional<bool> thermalPassed;
    std::optional<ThermalFigures> thermalFigures;
    std::vector<CurveRow> analysis;           // of the captures taken, however it ended
    std::vector<ChannelCurve> standardCurves; // of a plate with standards
};

// A well's sample as the plate set-up gives it; quantity and target are optional.
struct ArchivedSample {
    int well = 0; // 1-16
    std::string name;
    std::string type;
    std::optional<double> quantity;
    std::string target;
    bool operator==(const ArchivedSample&) const = default;
};

// What a dye channel measured in the run, and whether its results count.
struct ArchivedTarget {
    int channel = 0; // 1-4
    std::string name;
    bool used = true;
    bool operator==(const ArchivedTarget&) const = default;
};

// A run as the archive lists it.
struct RunSummary {
    long long id = 0;
    RunHeader header;
    RunOutcome outcome = RunOutcome::Running;
    std::string endedAt; // empty while running
    int captures = 0;
    std::optional<bool> thermalPassed;
};

// A run read back whole.
struct ArchivedRun {
    RunSummary summary;
    WellSeries wells;
    std::vector<ArchivedSample> samples;
    std::vector<ArchivedTarget> targets; // none for a run archived before they were kept
    std::vector<CurveRow> analysis;      // empty until the run ended
    std::optional<ThermalFigures> thermalFigures;
    std::vector<ChannelCurve> standardCurves;
    // The samples and targets above, the name and the comment are the current ones: the
    // latest correction of each, else as the run recorded it. The trail is oldest first.
    std::string name;
    std::string comment;
    std::vector<CorrectionRecord> corrections;
};

} // namespace tavrion
