#pragma once

#include <cstdint>
#include <vector>

#include "sensor/TrimSet.h"

namespace tavrion::sim {

// The two bytes the sensor sends for one pixel.
struct PixelBytes {
    std::uint8_t hi = 0; // coarse
    std::uint8_t lo = 0; // fine
};

// Finds, for a wanted corrected value, the byte pair that the program's pixel correction turns
// back into it with this chip's trim and gain: exactly where some pair reads that value, the
// pair of the nearest value it can read otherwise (within the coarse step, where only the
// coarse byte is believed). Each pixel position's answers are worked out once, on first use.
class PixelEncoder {
  public:
    PixelEncoder(const TrimChip& chip, bool lowGain, int frameSize);

    PixelBytes Encode(int k, int wanted);

  private:
    using Table = std::vector<PixelBytes>; // index: corrected value
    const Table& TableFor(int k);
    Table BuildTable(int k) const;

    TrimChip chip_;
    bool lowGain_;
    int frameSize_;
    std::vector<Table> tables_; // per pixel position; empty until used
};

} // namespace tavrion::sim
