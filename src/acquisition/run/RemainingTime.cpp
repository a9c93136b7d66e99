#include "acquisition/run/RemainingTime.h"

#include <algorithm>

#include "common/TextFormat.h"

namespace tavrion {

std::string RemainingTimeText(int cycleCount, int totalCycles, int secondsPerCycle) {
    // More cycles than the protocol announced (a run whose start fell short) leave no time.
    const int s = std::max(0, (totalCycles - cycleCount) * secondsPerCycle);
    return Format("%d (Remain: %.2d:%.2d:%.2d)", cycleCount, s / 3600, s % 3600 / 60, s % 60);
}

} // namespace tavrion
