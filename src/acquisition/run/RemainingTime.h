#pragma once

#include <string>

namespace tavrion {

// "12 (Remain: 00:44:20)": the cycles captured and the time the cycles left will take.
std::string RemainingTimeText(int cycleCount, int totalCycles, int secondsPerCycle);

} // namespace tavrion
