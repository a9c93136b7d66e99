#pragma once

#include <vector>

#include "analysis/curves/AnalysisState.h"
#include "plate/WellSeries.h"

namespace tavrion {

// One channel of one well as a hidden Well button shows it: divided by the factor list and,
// with 14 values or more, moved onto its baseline, aligned and put on the log scale when asked.
// Empty when the well has fewer than 3 values. Raises yMaximum as the display's axis needs.
std::vector<double> SingleWellValues(const WellSeries& wells, int channel, int well,
                                     const CurveOptions& options, const CurveDisplayScales& scales,
                                     double& yMaximum);

} // namespace tavrion
