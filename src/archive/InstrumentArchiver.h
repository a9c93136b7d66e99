#pragma once

#include <functional>
#include <string>

#include "acquisition/factory/FactoryRecorder.h"
#include "archive/ArchiveWriter.h"
#include "archive/InstrumentRecords.h"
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

// Keeps every factory test and flash operation in an archive as it ends, through the archive's
// writer: the test or operation never waits for the archive.
class InstrumentArchiver : public FactoryRecorder, public FlashRecorder {
  public:
    // `writer` outlives the archiver.
    InstrumentArchiver(ArchiveWriter& writer, InstrumentSources sources);

    void CalibrationFinished(const CalibrationResult& result, const LocalTime& at) override;
    void LidPowerStopped(const LidPowerResult& result, const LocalTime& at) override;
    void FlashOperated(const FlashOperationResult& result, const LocalTime& at) override;

  private:
    InstrumentStamp Stamp(const LocalTime& at) const;
    // `record` names it in the report when the archive refuses it: "calibration".
    void Submit(ArchiveScript script, const std::string& record);

    ArchiveWriter& writer_;
    InstrumentSources sources_;
};

} // namespace tavrion
