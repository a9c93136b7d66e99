#pragma once

#include <string_view>

#include "acquisition/wells/WellSeries.h"
#include "shell/ports/Chart.h"

namespace tavrion {

// A melt curve needs at least this many captures; shorter series are not drawn.
inline constexpr int MeltMinimumValues = 15;

// How a melt curve is shown: the dye name for its label, the colour of its well and channel.
struct MeltCurveLook {
    std::string_view dyeName;
    ChartColour colour;
};

// The curve window's analysis state a melt curve writes: the well's and channel's cell of the
// Ct table (which holds the MT in melt mode) and the largest value drawn.
struct MeltCurveResults {
    double& ctCell;
    double& yMaximum;
};

// Draws the smoothed negative derivative of one well's melt curve in one channel (0-3), labels
// it with its MT, stores the MT and fixes the chart's time axis around the curve. Returns false,
// leaving everything untouched, when the series is too short.
bool MeltCurve(const WellSeries& series, int channelIndex, int well, const MeltCurveLook& look,
               MeltCurveResults results, Chart& chart);

} // namespace tavrion
