#pragma once

#include <string>

#include "ports/Chart.h"

namespace tavrion {

inline constexpr int CurveWidthPixels = 2;

// Channel 0-3: "FAM", "HEX", "ROX", "CY5".
const char* DyeName(int channel);
// Each well and channel its own colour, so the legend tells the curves apart.
ChartColour CurveColour(int well, int channel);
// "Well 2 ROX: NEG" and "Well 3 HEX CT:24.17" for well index 1 and 2.
std::string NegativeLabel(int well, int channel);
std::string CtLabel(int well, int channel, double ct);

} // namespace tavrion
