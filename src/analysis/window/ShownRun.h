#pragma once

#include <string>

#include "plate/Plate.h"
#include "plate/WellSeries.h"

namespace tavrion {

// A run read back from somewhere other than its data file, for the curve window to show as an
// import of that file would show it, with the plate the run had.
struct ShownRun {
    std::string title; // the curve window's
    std::string dataFile;
    const WellSeries& wells;
    bool melt = false;
    bool temperaturesRecorded = true; // false: some captures have stand-in temperatures
    const Plate& plate;
};

} // namespace tavrion
