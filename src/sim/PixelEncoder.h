#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sensor/TrimSet.h"

namespace tavrion::sim {

// The two bytes the sensor sends for one pixel.
struct PixelBytes {
    std::uint8_t hi = 0; // coarse
    std::uint8_t lo = 0; // fine
};

// Finds, for a wanted corrected value, the byte pair that the program's pixel correction turns
// back into it with this chip's trim and gain: exactly where some steady pair reads that value,
// the pair of the nearest value one reads otherwise. The program may correct with the flash's
// integer form or with the floating-point trim file it came from, whose fine offsets differ by
// a count or two; a pair on the edge of a rule that rejects the fine byte would then read the
// coarse value, tens of counts away. A steady pair moves no more than the fine offset does when
// that moves by up to two counts, as a real sensor's coarse and fine bytes, which agree, do.
// Each pixel position's answers are worked out once, on first use.
class PixelEncoder {
  public:
    PixelEncoder(const TrimChip& chip, bool lowGain, int frameSize);

    PixelBytes Encode(int k, int wanted);
    // What the program reads from the pair Encode gives.
    std::int32_t Reads(int k, int wanted);

  private:
    using Table = std::vector<PixelBytes>; // index: corrected value
    struct Reading {
        PixelBytes bytes;
        bool fine = false; // the fine byte was believed
    };

    const Table& TableFor(int k);
    Table BuildTable(int k) const;
    std::vector<std::optional<Reading>> SteadyValues(int k) const;
    bool Steady(int k, PixelBytes bytes, std::int32_t value) const;

    TrimChip chip_;
    std::vector<TrimChip> neighbours_; // the same trim with its fine offsets moved
    bool lowGain_;
    int frameSize_;
    std::vector<Table> tables_; // per pixel position; empty until used
};

} // namespace tavrion::sim
