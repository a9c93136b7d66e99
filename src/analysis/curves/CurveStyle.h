#pragma once

#include <string>

#include "plate/DyeName.h"
#include "plate/Plate.h"
#include "ports/Chart.h"

namespace tavrion {

inline constexpr int CurveWidthPixels = 2;

// Each well and channel its own colour, so the legend tells the curves apart.
ChartColour CurveColour(int well, int channel);
// "Well 2 ROX: NEG" and "Well 3 HEX CT:24.17" for well index 1 and 2; a well the plate names
// shows its sample and its channel's target instead: "Std 1e5 FAM CT:17.90".
std::string NegativeLabel(const Plate& plate, int well, int channel);
std::string CtLabel(const Plate& plate, int well, int channel, double ct);

} // namespace tavrion
