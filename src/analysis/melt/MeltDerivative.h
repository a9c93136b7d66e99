#pragma once

#include <vector>

namespace tavrion {

// The smoothed negative derivative of a melt curve, per sample (not per degree): the values
// are smoothed, differenced as -40 x (y[i] - y[i-1]) with 20 standing in for the first sample,
// and smoothed again. Its peak is where the fluorescence falls fastest.
std::vector<double> MeltDerivative(const std::vector<double>& values);

} // namespace tavrion
