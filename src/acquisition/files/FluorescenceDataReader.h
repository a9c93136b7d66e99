#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/files/DataFileLines.h"
#include "acquisition/files/FactorFile.h"
#include "acquisition/files/LeftOutBlocks.h"
#include "acquisition/frames/PixelFrame.h"
#include "plate/DataPositions.h"
#include "plate/WellSeries.h"

namespace tavrion {

// What loading a fluorescence data file fills: the page's frame store, the well series, the
// data positions (a data-position block replaces them) and the number of wells in use.
struct DataFileTarget {
    PixelFrame& frame;
    WellSeries& wells;
    // Read when a capture is loaded: a flash read may switch the table and the well count.
    DataPositions* const& positions;
    const int& nWells;
};

// Reads fluorescence data files block by block: "Chip#1" to "Chip#4" blocks of row lines, and
// "Chip" ... "dp" data-position blocks. Only one line and one block are held at a time.
// A channel block is a capture only when it holds its whole frame, and only while the
// channel's lists have room; the others are left out and said. A block's integration-time
// factor is the one its frame carries, else the one the data file's factor file recorded.
class FluorescenceDataReader {
  public:
    explicit FluorescenceDataReader(std::istream& input, RecordedFactors factors = {})
        : lines_(input), recorded_(std::move(factors)) {}

    // Every block to the end of the input.
    void ReadAll(const DataFileTarget& target);
    // One capture: blocks until a channel that this step has read comes up again, whose header
    // is read first by the next step.
    void ReadStep(const DataFileTarget& target);
    bool AtEnd() const { return atEnd_; }
    // What the input of the last read held beyond what the program reads, each said once.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Captures of the last read whose factor nothing recorded: they were taken at factor 1.
    std::uint64_t CapturesWithoutFactor() const { return withoutFactor_; }
    // Captures of the last read that carry no temperature: theirs is a stand-in.
    std::uint64_t CapturesWithoutTemperature() const { return withoutTemperature_; }
    // Why the factor file does not fit the data file, once read to its end; empty when it
    // does or there is none.
    const std::string& FactorProblem() const {
        return recorded_.Problem().empty() ? factorCountProblem_ : recorded_.Problem();
    }

  private:
    void Read(const DataFileTarget& target, bool oneStep);
    // True when the read stopped at the end of a step, false at the end of the input.
    bool ReadBlocks(const DataFileTarget& target, bool oneStep);
    // True when the block was taken as a capture.
    bool ReadChannelBlock(int channel, const DataFileTarget& target);
    double FactorOf(int channel, std::size_t block, const PixelFrame& frame);
    void ReadPositionBlock(const DataFileTarget& target);
    template <typename Parser> void ReadBody(Parser& parser);
    void Report(const std::string& problem);
    void ReportReadingProblems(std::uint64_t linesCutBefore);
    void CheckFactorCounts();

    DataFileLines lines_;
    RecordedFactors recorded_;
    std::array<std::size_t, MaxChannels> blocksSeen_{};
    std::uint64_t withoutFactor_ = 0;
    std::uint64_t withoutTemperature_ = 0;
    bool factorProblemSaid_ = false;
    std::string factorCountProblem_;
    bool atEnd_ = false;
    std::vector<std::string> problems_;
    LeftOutBlocks hollow_{"without rows"};
    LeftOutBlocks cutShort_{"cut short"};
    LeftOutBlocks holdingCutLines_{"holding such a line"};
    LeftOutBlocks beyondRoom_{"beyond the " + std::to_string(MaxEntriesPerList) +
                              " entries a list takes"};
};

struct DataFileReading {
    std::vector<std::string> problems;
    std::uint64_t capturesWithoutFactor = 0;
    std::uint64_t capturesWithoutTemperature = 0;
    std::string factorProblem; // as FluorescenceDataReader::FactorProblem, without the file name
};

// A whole data file's text, read from memory, with no factor file. Returns the problems.
std::vector<std::string> ReadFluorescenceText(std::string_view text, const DataFileTarget& target);
// A whole data file with the factor file beside it; nothing when it cannot be opened.
std::optional<DataFileReading> ReadFluorescenceFile(const std::filesystem::path& path,
                                                    const DataFileTarget& target);

// A data file read one capture at a time ("Step mode"): the file stays open, at the header
// where the last step stopped, until a step reaches its end.
class FluorescenceDataSteps {
  public:
    FluorescenceDataSteps() = default;
    FluorescenceDataSteps(const FluorescenceDataSteps&) = delete;
    FluorescenceDataSteps& operator=(const FluorescenceDataSteps&) = delete;

    // False when the file cannot be opened.
    bool Open(const std::filesystem::path& path);
    // Reads the next capture; closes the file at its end. Returns the problems of this step.
    DataFileReading Step(const DataFileTarget& target);
    bool IsOpen() const { return reader_.has_value(); }
    void Close();

  private:
    std::ifstream file_;
    std::optional<FluorescenceDataReader> reader_;
};

} // namespace tavrion
