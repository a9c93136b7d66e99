#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "plate/WellSeries.h"

namespace tavrion::testing {

// A baseline of about 100 with a small ripple under a rising sigmoid; the expected results of
// the tests were worked out from the same values by an independent script.
inline std::vector<double> Amplification(int count, double amplitude = 2000, double midpoint = 22,
                                         double slope = 0.5) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(100 + 3 * std::sin(1.3 * i) +
                         amplitude / (1 + std::exp(-slope * (i - midpoint))));
    return values;
}

// Stores the series for channel 0-3 as captured with integration-time factor `factor`, so
// exposure normalisation gives `values` back.
inline void Store(WellSeries& wells, int channel, int well, std::vector<double> values,
                  double factor = 1) {
    auto& factors = wells.Factors(channel + 1);
    if (factors.size() < values.size())
        factors.resize(values.size(), factor);
    for (double& v : values)
        v *= factor;
    wells.Values(channel + 1, well) = std::move(values);
}

// A plate of `wells` x 4 channels with `count` values each, every curve amplifying with its own
// amplitude, midpoint and slope.
inline WellSeries PositivePlate(int wells, int count) {
    WellSeries plate;
    for (int w = 0; w < wells; ++w)
        for (int c = 0; c < 4; ++c)
            Store(plate, c, w,
                  Amplification(count, 800 + 150 * w + 300 * c, 20 + (w + c) % 9,
                                0.35 + 0.05 * ((w + 2 * c) % 5)));
    return plate;
}

} // namespace tavrion::testing
