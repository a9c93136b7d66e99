// The lane sums eight at a time, built with AVX-512 (foundation instructions only).
#include <sleef.h>

#include "analysis/curves/LaneKernel.h"

namespace tavrion {

void SumLaneGradients8(const InterleavedPoints& points, const LaneParameters& p, LaneSums& sums) {
    // The same bits as the plain loop's scalar form (the form without fused multiply-add).
    lanes::SumGradients<8>(points, p, sums,
                           [](__m512d x) { return Sleef_expd8_u10avx512fnofma(x); });
}

} // namespace tavrion
