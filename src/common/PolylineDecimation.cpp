/*
 * Thins a long polyline to what a plot of a given width can show. One pass finds the finite x
 * range and fixes the scale; a second walks the points in order, cuts them into runs that stay in
 * one column, and appends up to four points of each run to the result. Runs follow the order of
 * the points, so a line that returns to a column starts a new run there.
 */
#include "common/PolylineDecimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tavrion {

namespace {

constexpr std::size_t PointsPerColumn = 4; // first, lowest, highest, last

// Which column a point's x falls in; a point that cannot be placed is a column of its own.
class ColumnScale {
  public:
    ColumnScale(const std::vector<double>& x, std::size_t count, std::size_t columns)
        : columns_(columns) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (std::size_t i = 0; i < count; ++i) {
            if (std::isfinite(x[i])) {
                low = std::min(low, x[i]);
                high = std::max(high, x[i]);
            }
        }
        low_ = low;
        // With one distinct x, or no finite x, the scale is 0: nothing is divided by zero and
        // every finite x falls in column 0.
        perColumn_ = high > low ? static_cast<double>(columns) / (high - low) : 0.0;
    }
    std::size_t operator()(double x) const {
        if (!std::isfinite(x))
            return Unplaced;
        const double at = (x - low_) * perColumn_;
        // The highest x lands one past the last column and is pulled back: for x from 0 to 100 in
        // 10 columns the scale is 0.1, so 100 gives 10, then 9.
        return std::min(static_cast<std::size_t>(at), columns_ - 1);
    }

  private:
    static constexpr std::size_t Unplaced = std::numeric_limits<std::size_t>::max();
    std::size_t columns_;
    double low_ = 0;
    double perColumn_ = 0;
};

void AppendRun(Polyline& out, const std::vector<double>& x, const std::vector<double>& y,
               std::size_t first, std::size_t last) {
    std::size_t lowest = first;
    std::size_t highest = first;
    for (std::size_t i = first + 1; i <= last; ++i) {
        if (y[i] < y[lowest])
            lowest = i;
        if (y[i] > y[highest])
            highest = i;
    }
    std::array<std::size_t, PointsPerColumn> kept{first, std::min(lowest, highest),
                                                  std::max(lowest, highest), last};
    // The indices ascend, so equal ones are neighbours, as unique needs: a run 5 to 9 with its
    // lowest at 5 and highest at 7 gives 5, 5, 7, 9 and keeps 5, 7, 9.
    const auto end = std::unique(kept.begin(), kept.end());
    for (auto at = kept.begin(); at != end; ++at) {
        out.x.push_back(x[*at]);
        out.y.push_back(y[*at]);
    }
}

} // namespace

Polyline DecimateForColumns(const std::vector<double>& x, const std::vector<double>& y,
                            std::size_t columns) {
    const std::size_t count = std::min(x.size(), y.size());
    if (columns == 0 || count <= PointsPerColumn * columns)
        return {{x.begin(), x.begin() + static_cast<std::ptrdiff_t>(count)},
                {y.begin(), y.begin() + static_cast<std::ptrdiff_t>(count)}};
    const ColumnScale column(x, count, columns);
    Polyline out;
    out.x.reserve(PointsPerColumn * columns);
    out.y.reserve(PointsPerColumn * columns);
    std::size_t runStart = 0;
    std::size_t runColumn = column(x[0]);
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t next = column(x[i]);
        if (next != runColumn) {
            AppendRun(out, x, y, runStart, i - 1);
            runStart = i;
            runColumn = next;
        }
    }
    // No column change follows the last run, so it is closed here.
    AppendRun(out, x, y, runStart, count - 1);
    return out;
}

} // namespace tavrion
