#pragma once

#include <string>

#include "archive/ArchiveScript.h"
#include "archive/InstrumentRecords.h"

namespace tavrion {

// Each instrument record as a script, under its `key`: sent again, it is kept once.
ArchiveScript CalibrationScript(const std::string& key, const InstrumentStamp& stamp,
                                const CalibrationResult& result);
ArchiveScript LidPowerScript(const std::string& key, const InstrumentStamp& stamp,
                             const LidPowerResult& result);
ArchiveScript FlashScript(const std::string& key, const FlashRecord& record);

// "calibration", "lid and power": a factory test's kind as the archive keeps it.
extern const char* const CalibrationKind;
extern const char* const LidPowerKind;

} // namespace tavrion
