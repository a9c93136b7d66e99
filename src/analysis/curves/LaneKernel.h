#pragma once

// Included only by the files that build the lane sums for one vector width, each with the
// instructions of that width; the operators on the compiler's vector types work lane by lane.

#include <cstdint>
#include <cstring>

#include "analysis/curves/LaneGradients.h"

namespace tavrion::lanes {

template <std::size_t Width> struct Lanes {
    using V [[gnu::vector_size(Width * sizeof(double))]] = double;
    using Bits [[gnu::vector_size(Width * sizeof(double))]] = std::int64_t;

    static V Load(const double* p) {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void Store(double* p, V v) { std::memcpy(p, &v, sizeof v); }
    static V Set(double x) { return V{} + x; }
    // `a` where the mask has ones, zero where it has none.
    static V Masked(V mask, V a) {
        return reinterpret_cast<V>(reinterpret_cast<Bits>(mask) & reinterpret_cast<Bits>(a));
    }
};

// e^(-k·d) for every point, d = i - x0. Apart from the rest, so that the calls into the
// library need not save the sums' registers.
template <std::size_t Width, class Exp>
void Exponentials(const InterleavedPoints& points, typename Lanes<Width>::V k,
                  typename Lanes<Width>::V x0, Exp exp) {
    using L = Lanes<Width>;
    for (std::size_t i = points.first; i < points.end; ++i) {
        const typename L::V d = L::Set(static_cast<double>(i)) - x0;
        L::Store(points.exponentials + i * Width, exp(-k * d));
    }
}

// Descent in SigmoidFit.cpp term by term, the same operations in the same order in every lane,
// and `exp`, the vector form of its exponential; padding adds exact zeros.
template <std::size_t Width, class Exp>
void SumGradients(const InterleavedPoints& points, const LaneParameters& p, LaneSums& sums,
                  Exp exp) {
    using L = Lanes<Width>;
    using V = typename L::V;
    const V A = L::Load(p.A);
    const V k = L::Load(p.k);
    const V x0 = L::Load(p.x0);
    const V rate = L::Load(p.rate);
    Exponentials<Width>(points, k, x0, exp);
    V gA = L::Set(0);
    V gk = L::Set(0);
    V gx0 = L::Set(0);
    for (std::size_t i = points.first; i < points.end; ++i) {
        const V z = L::Load(points.values + i * Width);
        const V taken = L::Load(points.masks + i * Width);
        const V t = L::Load(points.exponentials + i * Width);
        const V d = L::Set(static_cast<double>(i)) - x0;
        const V residual = z - 100 * A / (1 + t);
        const V squared = (1 + t) * (1 + t);
        gA += L::Masked(taken, rate * residual * 100 / (1 + t));
        gk += L::Masked(taken, 0.5 * rate * residual * 100 * A * t * d / squared);
        gx0 += L::Masked(taken, rate * residual * (-100 * A * t * k) / squared);
    }
    L::Store(sums.A, gA);
    L::Store(sums.k, gk);
    L::Store(sums.x0, gx0);
}

} // namespace tavrion::lanes
