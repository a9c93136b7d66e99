/*
 * Writes and reads the factor file, which holds one "channel,factor" line for each captured frame.
 * ReadBeside finds the file next to its data file and has Parse sort the factors into one list per
 * channel, in file order. A line carries no frame number, so a factor belongs to a frame only by
 * its position in its channel's list. CountProblem therefore compares the lists with the frames
 * the data file holds, and At looks up a single factor. A file that cannot be used becomes an
 * object with a problem text and no factors.
 */
#include "acquisition/files/FactorFile.h"

#include <charconv>
#include <cmath>

#include "acquisition/files/CompanionFile.h"
#include "common/CsvRecords.h"
#include "common/NumberText.h"
#include "common/RegularFile.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// What an integration time sent over one entered can be: 1 ms over 65000 ms up to the reverse.
constexpr double LargestFactor = 10000.0;

// The whole field must be a number: "1.5x" stops before the end and is turned down, as are zero,
// negative and non-finite values.
std::optional<double> FactorNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value <= 0.0 ||
        value > LargestFactor)
        return std::nullopt;
    return value;
}

bool IsBlank(const CsvRecord& record) {
    return record.fields.size() == 1 && record.fields[0].empty();
}

} // namespace

std::filesystem::path FactorFilePath(const std::filesystem::path& dataFile) {
    return CompanionFilePath(dataFile, "Factor_Data_", ".factors", ".csv");
}

std::string FactorLine(int channel, double factor) {
    return std::to_string(channel) + "," + ShortestText(factor) + "\n";
}

RecordedFactors RecordedFactors::ReadBeside(const std::filesystem::path& dataFile) {
    const std::filesystem::path path = FactorFilePath(dataFile);
    const LimitedFileText file = ReadRegularFile(path, MaxFileBytes);
    // A missing file gives a default object without a problem text, whereas an unreadable one is
    // kept as present with its problem.
    if (file.problem == FileProblem::Missing)
        return {};
    RecordedFactors factors = file.problem == FileProblem::None
                                  ? Parse(file.text)
                                  : Refused(DescribeFileProblem(file.problem));
    factors.fileName_ = path.filename().string();
    return factors;
}

RecordedFactors RecordedFactors::Parse(std::string_view text) {
    std::vector<CsvRecord> records;
    try {
        records = SplitCsv(text);
    } catch (const CsvSyntaxError& error) {
        return Refused(Format("is not a factor file (line %d: %s)", error.line, error.what()));
    }
    if (records.empty() || records[0].fields.size() != 2 ||
        records[0].fields[0] + "," + records[0].fields[1] != FactorFileHeader)
        return Refused("is not a factor file (its first line is not \"channel,factor\")");
    RecordedFactors factors;
    factors.present_ = true;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvRecord& record = records[i];
        if (IsBlank(record))
            continue;
        const std::optional<unsigned long long> channel =
            record.fields.size() == 2 ? DigitsNumber(record.fields[0]) : std::nullopt;
        const std::optional<double> factor =
            record.fields.size() == 2 ? FactorNumber(record.fields[1]) : std::nullopt;
        // One bad line refuses the whole file, because skipping it would move every later factor
        // of its channel to the wrong frame.
        if (!channel || !factor || *channel < 1 || *channel > factors.factors_.size())
            return Refused(Format("line %d is not a channel 1-4 and a factor", record.line));
        factors.factors_[*channel - 1].push_back(*factor);
        factors.lines_.push_back({static_cast<int>(*channel), record.line});
    }
    return factors;
}

std::string
RecordedFactors::CountProblem(const std::array<std::size_t, MaxChannels>& blocks) const {
    std::array<std::size_t, MaxChannels> given{};
    std::vector<bool> matched(lines_.size());
    int lastMatched = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto [channel, line] = lines_[i];
        const auto c = static_cast<std::size_t>(channel - 1);
        if (blocks[c] == 0)
            return Format("line %d gives a factor for channel %d, of which the data file holds "
                          "no frame",
                          line, channel);
        // The first factors of a channel, up to its frame count, are matched; lastMatched ends as
        // the last such line over all channels, so the next loop can start only when this one is
        // done.
        matched[i] = ++given[c] <= blocks[c];
        lastMatched = matched[i] ? line : lastMatched;
    }
    // Beyond the frames, only what a run wrote for a last capture that never reached the data
    // file: one line per channel, after all the others.
    std::array<std::size_t, MaxChannels> beyond{};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto [channel, line] = lines_[i];
        const auto c = static_cast<std::size_t>(channel - 1);
        if (!matched[i] && (++beyond[c] > 1 || line < lastMatched))
            return Format("line %d gives channel %d a factor for frame %zu, but the data file "
                          "holds %zu frames of it",
                          line, channel, blocks[c] + beyond[c], blocks[c]);
    }
    for (std::size_t c = 0; c < blocks.size(); ++c)
        if (given[c] < blocks[c])
            return Format("gives channel %d factors for %zu of its %zu frames in the data file "
                          "(up to line %d)",
                          static_cast<int>(c) + 1, given[c], blocks[c],
                          lines_.empty() ? 1 : lines_.back().line);
    return {};
}

// Channels count from 1 and blocks from 0, so At(1, 0) is the first frame of channel 1. Anything
// outside the lists gives nothing.
std::optional<double> RecordedFactors::At(int channel, std::size_t block) const {
    if (channel < 1 || channel > static_cast<int>(factors_.size()))
        return std::nullopt;
    const std::vector<double>& list = factors_[static_cast<std::size_t>(channel) - 1];
    if (block >= list.size())
        return std::nullopt;
    return list[block];
}

RecordedFactors RecordedFactors::Refused(std::string problem) {
    RecordedFactors factors;
    factors.present_ = true;
    factors.problem_ = std::move(problem);
    return factors;
}

} // namespace tavrion
