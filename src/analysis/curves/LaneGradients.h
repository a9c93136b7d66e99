#pragma once

#include <cstddef>

namespace tavrion {

// The gradient sums of one fitting iteration for several curves at once, one per lane of a
// vector register: 8 with AVX-512, 4 with AVX. Each form is built for its instructions on its
// own: call only the one LaneWidth() names. Plain arrays and pointers only, so that nothing
// those files instantiate can stand in for the same code built for any processor elsewhere.

inline constexpr std::size_t MaxLanes = 8;

struct alignas(64) LaneParameters {
    double A[MaxLanes];
    double k[MaxLanes];
    double x0[MaxLanes];
    double rate[MaxLanes];
};

struct alignas(64) LaneSums {
    double A[MaxLanes];
    double k[MaxLanes];
    double x0[MaxLanes];
};

// The lanes' points interleaved (point i of lane l at i * width + l), with a mask that is all
// ones where a lane has that point and zero where it is padding, and room as large for the
// exponentials.
struct InterleavedPoints {
    const double* values;
    const double* masks;
    double* exponentials;
    std::size_t first;
    std::size_t end;
};

// The lanes this processor offers: 8, 4, or 0 when it has neither AVX-512 nor AVX.
std::size_t LaneWidth();

void SumLaneGradients8(const InterleavedPoints& points, const LaneParameters& p, LaneSums& sums);
void SumLaneGradients4(const InterleavedPoints& points, const LaneParameters& p, LaneSums& sums);

} // namespace tavrion
