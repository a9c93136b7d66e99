/*
 * Smooths a series with a quartic fitted over the indices. One pass gathers the sums that make up
 * a 5 by 5 system with its right-hand side in a sixth column, Solve reduces that to five
 * coefficients, and the polynomial is evaluated at each index. A unique solution needs at least
 * five values.
 */
#include "analysis/curves/PolynomialTrend.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace tavrion {

namespace {

constexpr int Terms = 5;
using Row = std::array<double, Terms + 1>; // coefficients, then the right-hand side
using NormalEquations = std::array<Row, Terms>;

NormalEquations BuildNormalEquations(const std::vector<double>& values) {
    // Entry (r, c) of the matrix is the sum of i^(r + c), so nine sums, up to i^8, fill all 25
    // entries.
    std::array<double, 2 * Terms - 1> powerSums{};
    std::array<double, Terms> valueSums{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        double power = 1;
        for (std::size_t p = 0; p < powerSums.size(); ++p) {
            powerSums[p] += power;
            if (p < valueSums.size())
                valueSums[p] += values[i] * power;
            power *= static_cast<double>(i);
        }
    }
    NormalEquations equations{};
    for (int r = 0; r < Terms; ++r) {
        for (int c = 0; c < Terms; ++c)
            equations[r][c] = powerSums[r + c];
        equations[r][Terms] = valueSums[r];
    }
    return equations;
}

std::array<double, Terms> Solve(NormalEquations m) {
    for (int col = 0; col < Terms; ++col) {
        int pivot = col;
        for (int r = col + 1; r < Terms; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        // The largest remaining entry becomes the divisor, so no factor exceeds 1 in size.
        std::swap(m[col], m[pivot]);
        for (int r = col + 1; r < Terms; ++r) {
            const double factor = m[r][col] / m[col][col];
            for (int c = col; c <= Terms; ++c)
                m[r][c] -= factor * m[col][c];
        }
    }
    std::array<double, Terms> coefficients{};
    // After elimination the last row holds one unknown, so working upwards finds each coefficient
    // from those already known.
    for (int r = Terms - 1; r >= 0; --r) {
        double rest = m[r][Terms];
        for (int c = r + 1; c < Terms; ++c)
            rest -= m[r][c] * coefficients[c];
        coefficients[r] = rest / m[r][r];
    }
    return coefficients;
}

} // namespace

std::vector<double> QuarticTrend(const std::vector<double>& values) {
    const auto coefficients = Solve(BuildNormalEquations(values));
    std::vector<double> trend(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Horner's scheme, highest power first: coefficients 1, 0, 3, 0, 0 at i = 2 run through 0,
        // 0, 3, 6 and 13.
        double value = 0;
        for (int p = Terms - 1; p >= 0; --p)
            value = value * static_cast<double>(i) + coefficients[p];
        trend[i] = value;
    }
    return trend;
}

} // namespace tavrion
