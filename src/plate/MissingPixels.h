#pragma once

#include <string>

#include "plate/DataPositions.h"

namespace tavrion {

// Why the table cannot give channel index 0-3 its wells 1 .. nWells: "gives no pixel to 16 of
// the 16 wells of FAM, so their values would be empty"; such wells read as empty, every one a
// plausible negative call. Empty when each has a pixel.
std::string MissingPixelsProblem(const DataPositions& table, int channelIndex, int nWells);

} // namespace tavrion
