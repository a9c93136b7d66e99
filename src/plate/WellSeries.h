#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrion {

// Entries a single list takes from one file, far beyond any run: what a file holds beyond it
// is left out, so that no file makes the program read for minutes or fill the memory.
inline constexpr std::uint64_t MaxEntriesPerList = 10000;

// The fluorescence data of the current run: per channel 1-4 and well 0-15 one value per
// capture, and per channel the integration-time factor and the temperature of each capture.
// Acquisition and file loading fill it; the curve analysis and the experiment file read it.
class WellSeries {
  public:
    static constexpr int Channels = 4;
    static constexpr int Wells = 16;
    // A capture's well value is a sum of corrected pixels less the dark level: at most the 576
    // pixels of a 24 x 24 frame, each held in 16 bits, which stays below 2e7 in size. A file's
    // value beyond it was never captured.
    static constexpr double LargestValue = 2e7;
    using List = std::vector<double>;

    // Channel 1-4, well 0-15; other indexes throw std::out_of_range.
    List& Values(int channel, int well);
    const List& Values(int channel, int well) const;
    List& Factors(int channel);
    const List& Factors(int channel) const;
    List& Temperatures(int channel);
    const List& Temperatures(int channel) const;

    // A capture's entry. The first entry of an empty list goes in twice, so that a list that
    // saw n captures holds n + 1 entries and its entries 0 and 1 are equal.
    static void AppendCapture(List& list, double value);
    // The temperature of a capture whose block temperature is not known: 60 degC, and 0.3 degC
    // more for each entry the list holds before it.
    static double StandInTemperature(std::size_t entriesBefore);
    void AppendValue(int channel, int well, double value);
    void AppendFactor(int channel, double factor);

    // A run start, a data file load or "Clear Buffer": the value lists of wells 0 .. nWells - 1
    // of every channel, and the factor and temperature lists that stand beside them.
    void Clear(int nWells);
    // A whole series read back from elsewhere takes the place of this one, as a Clear does.
    void TakeOver(const WellSeries& other);
    // How often Clear ran: an entry remembered by its position is gone once this changed.
    unsigned Clears() const { return clears_; }

  private:
    struct Channel {
        std::array<List, Wells> values;
        List factors;
        List temperatures;
    };
    Channel& ChannelAt(int channel);
    const Channel& ChannelAt(int channel) const;

    std::array<Channel, Channels> channels_;
    unsigned clears_ = 0;
};

} // namespace tavrion
