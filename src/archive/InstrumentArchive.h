#pragma once

#include <string>

#include "archive/InstrumentRecords.h"

namespace tavrion {

class ArchiveConnection;

// The factory tests and flash programming of the instruments, each record written in one
// transaction. Throws ArchiveError.
class InstrumentArchive {
  public:
    explicit InstrumentArchive(ArchiveConnection& connection) : connection_(connection) {}

    // Each returns the new record's id.
    long long RecordCalibration(const InstrumentStamp& stamp, const CalibrationResult& result);
    long long RecordLidPower(const InstrumentStamp& stamp, const LidPowerResult& result);
    long long RecordFlash(const FlashRecord& record);

    // The instrument's runs, tests and flash operations: empty when it has none.
    InstrumentHistory History(const std::string& systemId);

  private:
    ArchiveConnection& connection_;
};

} // namespace tavrion
