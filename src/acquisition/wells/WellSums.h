#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "acquisition/frames/PixelFrame.h"
#include "plate/DataPositions.h"

namespace tavrion {

struct WellSumResult {
    // Per well, the sum over its cells of the corrected value minus the dark level 100; a well
    // without cells gives 0.
    std::array<double, MaxWells> sums{};
    // The largest corrected value of any cell of wells 0 .. nWells - 1 (starts at `floor`).
    std::int32_t maximum = 0;
};

// One fluorescence value per well from a frame and a channel's cells, wells 0 .. nWells - 1.
WellSumResult SumWells(const PixelFrame& frame,
                       const std::array<std::vector<Cell>, MaxWells>& channelCells, int nWells,
                       std::int32_t floor);

} // namespace tavrion
