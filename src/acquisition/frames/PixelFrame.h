#pragma once

#include <array>
#include <cstdint>

namespace tavrion {

// Corrected pixel values of one frame, row-major with a row width of 24 also for 12 x 12
// frames (those occupy rows 0-11, columns 0-11).
inline constexpr int FrameWidth = 24;
using PixelRow = std::array<std::int32_t, FrameWidth>;
using PixelFrame = std::array<PixelRow, FrameWidth>;

} // namespace tavrion
