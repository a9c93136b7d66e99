#pragma once

#include <functional>
#include <string>

#include "acquisition/factory/FactoryRecorder.h"
#include "archive/InstrumentArchive.h"
#include "sensor/FlashRecorder.h"

namespace tavrion {

struct CalibrationState;

// What the archiver reads of the instrument when a record is made; both outlive it.
struct InstrumentSources {
    const CalibrationState& calibration;
    const std::string& firmware;
    // Who operates the program; the login name when not given.
    std::function<std::string()> operatorName = nullptr;
};

// Keeps every factory test and flash operation in an archive as it ends. A record the archive
// cannot take is reported, and the test or operation goes on.
class InstrumentArchiver : public FactoryRecorder, public FlashRecorder {
  public:
    using Report = std::function<void(const std::string&)>;
    // `connection` outlives the archiver.
    InstrumentArchiver(ArchiveConnection& connection, InstrumentSources sources, Report report);

    void CalibrationFinished(const CalibrationResult& result, const LocalTime& at) override;
    void LidPowerStopped(const LidPowerResult& result, const LocalTime& at) override;
    void FlashOperated(const FlashOperationResult& result, const LocalTime& at) override;

  private:
    InstrumentStamp Stamp(const LocalTime& at) const;
    template <typename Work> void Keep(const char* record, Work work);

    InstrumentArchive archive_;
    InstrumentSources sources_;
    Report report_;
};

} // namespace tavrion
