#pragma once

#include <string_view>

#include "plate/WellSeries.h"
#include "ports/Chart.h"

namespace tavrion {

// A melt curve needs at least this many captures; shorter series are not drawn.
inline constexpr int MeltMinimumValues = 15;
// The Ct table's cell of a melt curve without a peak, as of a negative amplification curve.
inline constexpr double NoMeltTemperature = 0.0;
// Ends the label of a melt curve without a peak in place of its MT.
inline constexpr const char* NoMeltPeakLabel = " no peak";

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
// it with its MT, stores the MT and fixes the chart's time axis around the curve. A curve
// without a peak has no MT: it is labelled "no peak" and stores NoMeltTemperature. Returns
// false, leaving everything untouched, when the series is too short.
bool MeltCurve(const WellSeries& series, int channelIndex, int well, const MeltCurveLook& look,
               MeltCurveResults results, Chart& chart);

} // namespace tavrion
