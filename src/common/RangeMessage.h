#pragma once

#include <string>

#include "common/TextFormat.h"

namespace tavrion {

// What a box says when it refuses a number outside low .. high: "Please set value between 20
// and 120".
inline std::string RangeMessage(double low, double high) {
    return Format("Please set value between %g and %g", low, high);
}

} // namespace tavrion
