#include "analysis/curves/LaneGradients.h"

#include <immintrin.h>
#include <sleef.h>

namespace tavrion {

namespace {

// e^(-k·d) for every point, d = i - x0. Apart from the rest, so that the calls into the
// library need not save the sums' registers.
void Exponentials(const InterleavedPoints& points, __m256d k, __m256d x0, double* t) {
    const __m256d minusK = _mm256_xor_pd(k, _mm256_set1_pd(-0.0));
    for (std::size_t i = points.first; i < points.end; ++i) {
        const __m256d d = _mm256_sub_pd(_mm256_set1_pd(static_cast<double>(i)), x0);
        _mm256_storeu_pd(t + i * LaneCount, Sleef_expd4_u10avx(_mm256_mul_pd(minusK, d)));
    }
}

} // namespace

// Descent in SigmoidFit.cpp term by term, the same operations in the same order in every lane,
// and the vector form of its exponential; padding adds exact zeros.
void SumLaneGradients(const InterleavedPoints& points, const LaneParameters& p, LaneSums& sums) {
    const __m256d A = _mm256_load_pd(p.A);
    const __m256d k = _mm256_load_pd(p.k);
    const __m256d x0 = _mm256_load_pd(p.x0);
    const __m256d rate = _mm256_load_pd(p.rate);
    Exponentials(points, k, x0, points.exponentials);
    const __m256d one = _mm256_set1_pd(1);
    const __m256d hundred = _mm256_set1_pd(100);
    const __m256d hundredA = _mm256_mul_pd(hundred, A);
    const __m256d minusHundredA = _mm256_mul_pd(_mm256_set1_pd(-100), A);
    const __m256d halfRate = _mm256_mul_pd(_mm256_set1_pd(0.5), rate);
    __m256d gA = _mm256_setzero_pd();
    __m256d gk = _mm256_setzero_pd();
    __m256d gx0 = _mm256_setzero_pd();
    for (std::size_t i = points.first; i < points.end; ++i) {
        const __m256d z = _mm256_loadu_pd(points.values + i * LaneCount);
        const __m256d taken = _mm256_loadu_pd(points.masks + i * LaneCount);
        const __m256d d = _mm256_sub_pd(_mm256_set1_pd(static_cast<double>(i)), x0);
        const __m256d t = _mm256_loadu_pd(points.exponentials + i * LaneCount);
        const __m256d onePlusT = _mm256_add_pd(one, t);
        const __m256d residual = _mm256_sub_pd(z, _mm256_div_pd(hundredA, onePlusT));
        const __m256d squared = _mm256_mul_pd(onePlusT, onePlusT);
        const __m256d rateResidual = _mm256_mul_pd(rate, residual);
        const __m256d termA = _mm256_div_pd(_mm256_mul_pd(rateResidual, hundred), onePlusT);
        __m256d termK = _mm256_mul_pd(_mm256_mul_pd(halfRate, residual), hundred);
        termK = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(termK, A), t), d);
        termK = _mm256_div_pd(termK, squared);
        const __m256d slope = _mm256_mul_pd(_mm256_mul_pd(minusHundredA, t), k);
        const __m256d termX0 = _mm256_div_pd(_mm256_mul_pd(rateResidual, slope), squared);
        gA = _mm256_add_pd(gA, _mm256_and_pd(taken, termA));
        gk = _mm256_add_pd(gk, _mm256_and_pd(taken, termK));
        gx0 = _mm256_add_pd(gx0, _mm256_and_pd(taken, termX0));
    }
    _mm256_store_pd(sums.A, gA);
    _mm256_store_pd(sums.k, gk);
    _mm256_store_pd(sums.x0, gx0);
}

} // namespace tavrion
