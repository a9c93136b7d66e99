#pragma once

#include <vector>

namespace tavrion {

// The least-squares polynomial of degree 4 through the points (i, values[i]), evaluated at
// every i: the normal equations from the power sums, solved by Gaussian elimination with
// partial pivoting.
std::vector<double> QuarticTrend(const std::vector<double>& values);

} // namespace tavrion
