#include "acquisition/wells/CaptureTemperatures.h"

#include <algorithm>

#include "plate/WellSeries.h"

namespace tavrion {

void CaptureTemperatures::OnCapture(int channel, long long ms) {
    WellSeries::List& temperatures = wells_.Temperatures(channel);
    const std::size_t first = temperatures.size();
    WellSeries::AppendCapture(temperatures, ProvisionalCelsius(channel));
    unsettled_.push_back({channel, first, temperatures.size(), ms, wells_.Clears()});
}

void CaptureTemperatures::OnStatusReply(double celsius, long long ms) {
    const Reading next{ms, celsius};
    for (const Unsettled& capture : unsettled_) {
        WellSeries::List& temperatures = wells_.Temperatures(capture.channel);
        // Entries of lists emptied since the capture are gone.
        if (capture.clears != wells_.Clears() || capture.end > temperatures.size())
            continue;
        std::fill(temperatures.begin() + static_cast<std::ptrdiff_t>(capture.first),
                  temperatures.begin() + static_cast<std::ptrdiff_t>(capture.end),
                  InterpolatedCelsius(capture.ms, next));
    }
    unsettled_.clear();
    last_ = next;
}

// Before any status reply the capture takes the stand-in a data file gives a capture without a
// temperature.
double CaptureTemperatures::ProvisionalCelsius(int channel) const {
    return last_ ? last_->celsius
                 : WellSeries::StandInTemperature(wells_.Temperatures(channel).size());
}

// With no earlier reply, or none earlier in time, the later reply's temperature counts.
double CaptureTemperatures::InterpolatedCelsius(long long ms, const Reading& next) const {
    if (!last_ || next.ms <= last_->ms)
        return next.celsius;
    const double fraction = std::clamp(
        static_cast<double>(ms - last_->ms) / static_cast<double>(next.ms - last_->ms), 0.0, 1.0);
    return last_->celsius + fraction * (next.celsius - last_->celsius);
}

} // namespace tavrion
