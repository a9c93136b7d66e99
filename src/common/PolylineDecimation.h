#pragma once

#include <cstddef>
#include <vector>

namespace tavrion {

struct Polyline {
    std::vector<double> x;
    std::vector<double> y;
};

// A copy of a polyline that draws the same in `columns` pixel columns across its x range:
// of each run of consecutive points within one column it keeps the first, the lowest, the
// highest and the last, in their order. A line short enough to draw whole is kept whole.
Polyline DecimateForColumns(const std::vector<double>& x, const std::vector<double>& y,
                            std::size_t columns);

} // namespace tavrion
