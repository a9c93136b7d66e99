#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/run/RunRecorder.h"
#include "archive/ArchiveWriter.h"
#include "archive/ArchivedPlate.h"
#include "archive/RunArchive.h"
#include "archive/RunScripts.h"
#include "plate/ThresholdFraction.h"

namespace tavrion {

class CaptureFiles;
class WellSeries;
struct CalibrationState;
struct Plate;
struct RunProgress;

// What the archiver reads when a run tells it something; all outlive it.
struct RunSources {
    const RunProgress& run;
    const WellSeries& wells;
    const CalibrationState& calibration;
    const ThresholdFractions& thresholds;
    const std::string& firmware;
    const CaptureFiles& files;
    const Plate& plate;
    // The settings in force as the run's experiment file keeps them, without its values.
    std::function<std::string()> settings;
    // Who operates the program; the login name when not given.
    std::function<std::string()> operatorName = nullptr;
};

// Keeps every run in an archive as it happens: the run and its settings at its start, each
// capture as it comes, and at its end the analysis of the captures taken, with the standard
// curves of the plate and the thermal test's figures. Each is handed to the archive's writer,
// which the run never waits for; the analysis is made on the writer's thread.
class RunArchiver : public RunRecorder {
  public:
    // `writer` outlives the archiver.
    RunArchiver(ArchiveWriter& writer, RunSources sources);

    void RunStarted(const LocalTime& at) override;
    void CaptureTaken() override;
    void RunEnded(RunEnding end, const LocalTime& at,
                  const std::optional<ThermalVerdict>& thermal) override;

  private:
    RunHeader Header(const LocalTime& at) const;
    void Submit(ArchiveScript script, const char* doing);

    ArchiveWriter& writer_;
    RunSources sources_;
    std::string key_; // of the run in progress; empty between runs
    CaptureCounts stored_{};
};

// The standard curves of the plate's standards in `analysis`; none for a melt or a blank plate.
std::vector<ChannelCurve> StandardCurvesOf(const std::vector<CurveRow>& analysis,
                                           const Plate& plate, bool melt);

// The account the program runs under: the operator of its runs.
std::string OperatorName();

// Where the trim in force came from ("file:" or "flash:") and its chips' names.
std::string TrimDescription(const CalibrationState& calibration);

// "YYYY-MM-DDTHH:MM:SS": sorts as time does.
std::string ArchiveTime(const LocalTime& at);

} // namespace tavrion
