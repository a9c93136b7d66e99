#pragma once

#include <cstdint>

#include "sensor/TrimSet.h"

namespace tavrion {

struct CorrectedPixel {
    std::int32_t value = 0; // 12-bit scale plus the dark level 100, never below 0
    int status = 0;         // 0: fine reading used; 1-8: the coarse byte's value was taken
};

// Corrects pixel `k` of a row of `frameSize` (12 or 24) pixels from its coarse (`hi`) and fine
// (`lo`) bytes with the calibration of the chip that took it. Two neighbouring columns of a
// 24-pixel row share one trim column.
CorrectedPixel CorrectPixel(int k, std::uint8_t hi, std::uint8_t lo, int frameSize,
                            const TrimChip& chip, bool lowGain);

} // namespace tavrion
