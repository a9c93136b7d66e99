#pragma once

#include <string>

#include "archive/InstrumentRecords.h"

namespace tavrion {

inline constexpr const char* InstrumentHistoryHeader =
    "time,record,id,kind,outcome,verdict,details";

// One line per run, factory test and flash operation under InstrumentHistoryHeader, in time
// order: a run by its start, a test or an operation by its end. The verdict is a run's
// thermal one or a calibration's optical one.
std::string FormatInstrumentHistoryCsv(const InstrumentHistory& history);
// An array of objects with the CSV's fields; null where the CSV leaves a field empty.
std::string FormatInstrumentHistoryJson(const InstrumentHistory& history);

} // namespace tavrion
