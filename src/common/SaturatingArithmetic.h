#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavrion {

// 32-bit whole-number arithmetic that stops at the limits instead of overflowing, for
// calibration values read from outside files, which can hold anything.

constexpr std::int32_t SaturateToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(std::int64_t{a} + b);
}

constexpr std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(std::int64_t{a} - b);
}

// Truncates towards zero; a value beyond the 32-bit range gives the nearer limit, NaN gives 0.
inline std::int32_t SaturatingTruncate(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double Highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), Lowest, Highest));
}

} // namespace tavrion
