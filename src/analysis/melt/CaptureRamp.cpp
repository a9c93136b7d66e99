#include "analysis/melt/CaptureRamp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plate/WellSeries.h"

namespace tavrion {

namespace {

// A cycling run captures at one step of its cycle, within a degree or two of it; the narrowest
// melt the Cycler page takes spans more than this.
constexpr double StepCelsius = 2.0;
constexpr double MeltSpanCelsius = 5.0;

// The temperatures of the channel's captures after the first, which is entered twice and may
// come while the block still heats.
std::vector<double> LaterCaptures(const WellSeries::List& temperatures) {
    std::vector<double> later;
    for (std::size_t i = 2; i < temperatures.size(); ++i)
        if (std::isfinite(temperatures[i]))
            later.push_back(temperatures[i]);
    return later;
}

} // namespace

std::optional<CapturedRun> KindOfCapturedRun(const WellSeries& wells) {
    for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
        std::vector<double> later = LaterCaptures(wells.Temperatures(channel));
        if (later.size() < 2)
            continue;
        std::ranges::sort(later);
        const double median = later[later.size() / 2];
        const auto atStep = std::ranges::count_if(
            later, [median](double celsius) { return std::abs(celsius - median) <= StepCelsius; });
        // Most captures at one temperature: a cycling run, whatever a late status made of one.
        if (2 * static_cast<std::size_t>(atStep) >= later.size())
            return CapturedRun::Amplification;
        if (later.back() - later.front() > MeltSpanCelsius)
            return CapturedRun::Melt;
    }
    return std::nullopt;
}

} // namespace tavrion
