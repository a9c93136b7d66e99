// The lane sums four at a time, built with AVX.
#include <sleef.h>

#include "analysis/curves/LaneKernel.h"

namespace tavrion {

void SumLaneGradients4(const InterleavedPoints& points, const LaneParameters& p, LaneSums& sums) {
    // The same bits as the plain loop's scalar form.
    lanes::SumGradients<4>(points, p, sums, [](__m256d x) { return Sleef_expd4_u10avx(x); });
}

} // namespace tavrion
