#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "ports/Toolkit.h"

namespace tavrion {

// What an exchange file says about the run it came from.
struct RunDescription {
    std::string id;         // the data file's name without its extension, or "Run"
    std::string instrument; // the product
    std::string software;
    std::string version;
    std::string runDate;  // "2024-05-01T12:30:00"
    std::string dateMade; // when the export was made, in the same form
    int nWells = 0;
};

// The local time of the system clock's `time`.
LocalTime LocalTimeAt(std::chrono::system_clock::time_point time);

// "2024-05-01T12:30:00".
std::string IsoDateTime(const LocalTime& time);

// The run of `dataFile` (empty: the captures of the run in progress). Its date is the stamp in
// the data file's name ("Fluorescence_Data_2024-05-01_123000.txt"), else the file's last
// change, else `now`.
RunDescription DescribeRun(const std::filesystem::path& dataFile, const LocalTime& now, int nWells);

} // namespace tavrion
