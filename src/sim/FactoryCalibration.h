#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "plate/DataPositions.h"
#include "sensor/TrimSet.h"

namespace tavrion::sim {

// What the virtual instrument's factory measured of its own chips and optics: the trim in the
// floating-point form the measurement gave, and where each well falls on each chip, with the
// System ID. The sensor answers by these whatever the flash holds later, as a real one would;
// the flash starts out with their image.
struct FactoryCalibration {
    TrimSet trim;
    DataPositions positions;
    // The files they were read from, as the factory hands them out with the instrument.
    std::string trimText;
    std::string positionsText;
};

// From the texts of a trim file and a data-position file.
FactoryCalibration ReadFactoryCalibration(std::string_view trimText,
                                          std::string_view positionsText);

// Writes the factory's files into `folder` as trim.dat and dataposition.ini, never over files
// already there; returns what could not be written.
std::string ProvideFactoryFiles(const FactoryCalibration& factory,
                                const std::filesystem::path& folder);

// The shipped files' texts, compiled in.
std::string_view BuiltInTrimText();
std::string_view BuiltInPositionsText();

// The calibration the virtual instrument is built with: the shipped trim and data positions.
const FactoryCalibration& BuiltInFactoryCalibration();

} // namespace tavrion::sim
