#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "exchange/SampleRow.h"
#include "exchange/SampleSheetError.h"
#include "plate/Sample.h"
#include "plate/WellSeries.h"

namespace tavrion {

// The samples of the plate's wells (0-15) on each channel (0-3), as a samples file names them.
class SampleSheet {
  public:
    // UTF-8 text separated by commas, semicolons or tabs, as its first line shows (a byte-order
    // mark, CRLF line ends and quoted fields allowed):
    // lines "well,sample,type,quantity,channel" (well 1-16; type in any case; quantity empty or
    // a positive number, which a standard needs; channel empty for every channel, else 1-4 or
    // the dye's name), an optional header line naming the columns, "dye" lines naming a
    // channel's target, and blank lines or rows of empty cells. A well holds
    // one sample; a line with a channel overrides the well's line without one on that channel.
    // A sample name stands for one sample: on each channel it keeps its type and quantity in
    // every well. Throws SampleSheetError.
    static SampleSheet Read(const std::filesystem::path& path);
    static SampleSheet Parse(const std::string& text, const std::string& source);

    // The sample in the well as the channel sees it: the well's line for that channel, else
    // its line for every channel, else type unkn. A well the sheet leaves out holds "Well N",
    // or "Well N #2" and so on when the sheet gives that name to a sample of its own.
    Sample Of(int well, int channel) const;
    // Whether the sheet has a line for the well.
    bool Holds(int well) const;
    // Refuses a line for a well beyond the plate's first `nWells`, naming the well and the line:
    // its sample would be dropped unseen. Throws SampleSheetError.
    void CheckWellsOnPlate(int nWells, const std::string& source) const;
    // What the channel (0-3) measures: a "dye" line's target, else the dye's name, used.
    const ChannelTarget& Target(int channel) const;

  private:
    // A well's lines by channel; the last slot holds its line for every channel.
    using WellRows = std::array<std::optional<SampleRow>, WellSeries::Channels + 1>;
    static constexpr std::size_t EveryChannel = WellSeries::Channels;

    void Add(SampleRow row, const std::string& source);
    void AddTarget(const CsvRecord& record, int channel, ChannelTarget target,
                   const std::string& source);
    const SampleRow& LineOf(int well, int channel) const;
    void CheckOneSamplePerName(const std::string& source) const;
    void CheckOneChannelPerTarget(const std::string& source) const;
    std::string DefaultName(int well) const;

    std::array<WellRows, WellSeries::Wells> wells_;
    std::set<std::string> names_;
    std::array<ChannelTarget, WellSeries::Channels> targets_ = Plate().targets;
    std::array<int, WellSeries::Channels> targetLines_{}; // 0: the dye's own name
};

} // namespace tavrion
