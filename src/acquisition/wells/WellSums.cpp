/*
 * Adds up each well's pixels above the dark level and tracks the brightest pixel in the same pass;
 * wells from nWells on keep a sum of 0.
 */
#include "acquisition/wells/WellSums.h"

#include <algorithm>

namespace tavrion {

WellSumResult SumWells(const PixelFrame& frame,
                       const std::array<std::vector<Cell>, MaxWells>& channelCells, int nWells,
                       std::int32_t floor) {
    WellSumResult result;
    result.maximum = floor;
    const int wells = std::clamp(nWells, 0, MaxWells);
    for (int w = 0; w < wells; ++w) {
        double sum = 0.0;
        for (const Cell& cell : channelCells[static_cast<std::size_t>(w)]) {
            if (cell.row >= FrameWidth || cell.column >= FrameWidth)
                continue;
            const std::int32_t value = frame[cell.row][cell.column];
            // A value of 130 adds 30 and one of 90 takes away 10, while the maximum compares the
            // full 130.
            sum += value - 100;
            result.maximum = std::max(result.maximum, value);
        }
        result.sums[static_cast<std::size_t>(w)] = sum;
    }
    return result;
}

} // namespace tavrion
