#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/run/RunRecorder.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchivedPlate.h"
#include "archive/RunArchive.h"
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
// curves of the plate and the thermal test's figures. A failure of the
// archive is reported once and ends the archiving of that run; the run itself goes on.
class RunArchiver : public RunRecorder {
  public:
    using Report = std::function<void(const std::string&)>;
    RunArchiver(std::unique_ptr<ArchiveConnection> connection, RunSources sources, Report report);

    void RunStarted(const LocalTime& at) override;
    void CaptureTaken() override;
    void RunEnded(RunEnding end, const LocalTime& at,
                  const std::optional<ThermalVerdict>& thermal) override;

    const ArchiveConnection& Connection() const { return *connection_; }
    ArchiveConnection& Connection() { return *connection_; }

  private:
    RunHeader Header(const LocalTime& at) const;
    RunClosing Closing(RunEnding end, const LocalTime& at,
                       const std::optional<ThermalVerdict>& thermal) const;
    template <typename Work> void Keep(Work work);

    std::unique_ptr<ArchiveConnection> connection_;
    RunArchive archive_;
    RunSources sources_;
    Report report_;
    std::optional<long long> runId_;
    std::array<std::size_t, 4> stored_{};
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
