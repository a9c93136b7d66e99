#pragma once

#include <cstddef>

namespace tavrion {

// The gradient sums of one fitting iteration for four curves at once, one per lane of a 256-bit
// vector. Built with AVX on its own: call only when FitLanesAvailable(). Plain arrays and
// pointers only, so that nothing this file instantiates can stand in for the same code built
// for any processor elsewhere.

inline constexpr std::size_t LaneCount = 4;

struct alignas(32) LaneParameters {
    double A[LaneCount];
    double k[LaneCount];
    double x0[LaneCount];
    double rate[LaneCount];
};

struct alignas(32) LaneSums {
    double A[LaneCount];
    double k[LaneCount];
    double x0[LaneCount];
};

// The lanes' points interleaved (point i of lane l at i * LaneCount + l), with a mask that is
// all ones where a lane has that point and zero where it is padding, and room as large for the
// exponentials.
struct InterleavedPoints {
    const double* values;
    const double* masks;
    double* exponentials;
    std::size_t first;
    std::size_t end;
};

void SumLaneGradients(const InterleavedPoints& points, const LaneParameters& p, LaneSums& sums);

} // namespace tavrion
