#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plate/DataPositions.h"

namespace tavrion {

// The integration-time factor of every frame block of a fluorescence data file, in a small CSV
// file beside it. The data file holds the frames exactly as the chips sent them, so it cannot
// say that a channel's integration time was halved during the run; without the factors its
// values after the halving would read as a drop in fluorescence.
//
//   channel,factor
//   1,1
//   3,0.5
//
// One line per block, in the data file's order: the n-th line of a channel belongs to the
// channel's n-th block. The lines are written before the frames, so a run that ended between
// the two leaves one line per channel beyond the data file's frames.
inline constexpr std::string_view FactorFileHeader = "channel,factor";

// "Fluorescence_Data_<stamp>.txt" -> "Factor_Data_<stamp>.csv" beside it, as "Log_Data_<stamp>.txt"
// is; a data file named otherwise, "name.txt" -> "name.factors.csv".
std::filesystem::path FactorFilePath(const std::filesystem::path& dataFile);

// One block's line, "\n" included; the factor in the shortest text that reads back the same.
std::string FactorLine(int channel, double factor);

// The factors a data file's factor file recorded, per channel in block order.
class RecordedFactors {
  public:
    // Ample for the 10 000 captures a channel's lists take.
    static constexpr std::size_t MaxFileBytes = 1U << 20U;

    // The factor file beside `dataFile`; none recorded when there is none.
    static RecordedFactors ReadBeside(const std::filesystem::path& dataFile);
    // A factor file's text; a text that is not one records nothing and says why.
    static RecordedFactors Parse(std::string_view text);

    // Whether there was a factor file, used or not.
    bool Present() const { return present_; }
    // Its file name, when read beside a data file.
    const std::string& FileName() const { return fileName_; }

    // The factor of the channel's block (from 0), when recorded.
    std::optional<double> At(int channel, std::size_t block) const;
    // Why the factor file was not used; empty when it was, or when there was none.
    const std::string& Problem() const { return problem_; }
    // The lines against the data file's blocks of each channel: a line for a channel the data
    // file lacks, more lines than a channel has blocks (but for the last capture's, whose frames
    // a run may not have written), or fewer would put factors on frames they were not written
    // for. Names the line; empty when every block has its own.
    std::string CountProblem(const std::array<std::size_t, MaxChannels>& blocks) const;

  private:
    struct Line {
        int channel;
        int line;
    };
    static RecordedFactors Refused(std::string problem);

    std::array<std::vector<double>, MaxChannels> factors_;
    std::vector<Line> lines_; // in the file's order
    std::string problem_;
    std::string fileName_;
    bool present_ = false;
};

} // namespace tavrion
