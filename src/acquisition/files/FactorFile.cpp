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
    if (file.problem == FileProblem::Missing)
        return {};
    if (file.problem != FileProblem::None)
        return Refused(path.filename().string() + " " + DescribeFileProblem(file.problem));
    RecordedFactors factors = Parse(file.text);
    if (!factors.problem_.empty())
        factors.problem_ = path.filename().string() + " " + factors.problem_;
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
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvRecord& record = records[i];
        if (IsBlank(record))
            continue;
        const std::optional<double> channel =
            record.fields.size() == 2 ? FactorNumber(record.fields[0]) : std::nullopt;
        const std::optional<double> factor =
            record.fields.size() == 2 ? FactorNumber(record.fields[1]) : std::nullopt;
        if (!channel || !factor || *channel != std::floor(*channel) || *channel > 4)
            return Refused(Format("line %d is not a channel 1-4 and a factor", record.line));
        factors.factors_[static_cast<std::size_t>(*channel) - 1].push_back(*factor);
    }
    return factors;
}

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
    factors.problem_ = std::move(problem);
    return factors;
}

} // namespace tavrion
