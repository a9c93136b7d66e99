#pragma once

namespace tavrion {

// What the imager page's integration-time boxes ("Ch1:" .. "Ch4:") accept, in ms. The chips
// take at most 10000 ms, so a larger entry is clamped when it is sent.
struct IntTimeRange {
    double low;
    double high;
};
inline constexpr IntTimeRange IntTimeEntry{1.0, 65000.0};

} // namespace tavrion
