#pragma once

#include <optional>

namespace tavrion {

class WellSeries;

// What the block temperatures of a run's captures say it was: a cycling run captures at the
// same step of every cycle, a melt along a ramp of many degrees. Nothing when the series records
// too few temperatures to tell (a data file records none).
enum class CapturedRun { Amplification, Melt };
std::optional<CapturedRun> KindOfCapturedRun(const WellSeries& wells);

} // namespace tavrion
