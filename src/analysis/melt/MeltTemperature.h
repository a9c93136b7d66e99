#pragma once

#include <cstddef>
#include <vector>

namespace tavrion {

inline constexpr double LowestMeltTemperature = 50.0;
inline constexpr double HighestMeltTemperature = 100.0;

// Index of the derivative's largest value; the first of equal largest values. 0 when empty.
std::size_t MeltPeakIndex(const std::vector<double>& derivative);

// The MT read from the derivative around its peak, against the abscissa of each sample:
// T[G-1] + (T[G+1] - T[G]) x L / (L - R) with L and R the slopes either side of the peak G,
// kept within 50 .. 100 °C. A peak on the first or last sample, or abscissae that give no
// finite slope, report the peak's own abscissa (kept within the same limits).
// Both lists must have the same, non-zero length.
double MeltTemperature(const std::vector<double>& derivative, const std::vector<double>& abscissa);

} // namespace tavrion
