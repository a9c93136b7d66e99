/*
 * Stores the captures of a run in growing lists per channel and well. The Append methods find
 * their list through the bounds-checked accessors and leave the doubling of a first entry to
 * AppendCapture. Clear and TakeOver both raise the counter, which tells holders of an entry's
 * position that it no longer applies.
 */
#include "plate/WellSeries.h"

#include <algorithm>
#include <cstddef>

namespace tavrion {

namespace {

constexpr std::size_t UsualRunEntries = 64;

} // namespace

WellSeries::Channel& WellSeries::ChannelAt(int channel) {
    // Channel 1 is index 0; channel 0 becomes a huge unsigned index, which at() rejects.
    return channels_.at(static_cast<std::size_t>(channel - 1));
}

const WellSeries::Channel& WellSeries::ChannelAt(int channel) const {
    return channels_.at(static_cast<std::size_t>(channel - 1));
}

WellSeries::List& WellSeries::Values(int channel, int well) {
    return ChannelAt(channel).values.at(static_cast<std::size_t>(well));
}

const WellSeries::List& WellSeries::Values(int channel, int well) const {
    return ChannelAt(channel).values.at(static_cast<std::size_t>(well));
}

WellSeries::List& WellSeries::Factors(int channel) {
    return ChannelAt(channel).factors;
}

const WellSeries::List& WellSeries::Factors(int channel) const {
    return ChannelAt(channel).factors;
}

WellSeries::List& WellSeries::Temperatures(int channel) {
    return ChannelAt(channel).temperatures;
}

const WellSeries::List& WellSeries::Temperatures(int channel) const {
    return ChannelAt(channel).temperatures;
}

void WellSeries::AppendCapture(List& list, double value) {
    // Captures 500 and 510 give the list 500, 500, 510.
    if (list.empty()) {
        // A run fills every list a capture at a time: room for a usual run from the start
        // spares each of them a string of reallocations.
        list.reserve(UsualRunEntries);
        list.push_back(value);
    }
    list.push_back(value);
}

double WellSeries::StandInTemperature(std::size_t entriesBefore) {
    // An empty list gives 60 degC, one of 10 entries 63 degC.
    return 60.0 + 0.3 * static_cast<double>(entriesBefore);
}

void WellSeries::AppendValue(int channel, int well, double value) {
    AppendCapture(Values(channel, well), value);
}

void WellSeries::AppendFactor(int channel, double factor) {
    AppendCapture(Factors(channel), factor);
}

void WellSeries::Clear(int nWells) {
    // Wells from nWells on keep their values, though the factors and temperatures of every channel
    // go.
    const int wells = std::clamp(nWells, 0, Wells);
    for (Channel& channel : channels_) {
        for (int well = 0; well < wells; ++well)
            channel.values[static_cast<std::size_t>(well)].clear();
        channel.factors.clear();
        channel.temperatures.clear();
    }
    ++clears_;
}

void WellSeries::TakeOver(const WellSeries& other) {
    channels_ = other.channels_;
    // Counts on from its own number instead of copying the other's, which could equal the one a
    // holder remembers.
    ++clears_;
}

} // namespace tavrion
