#include "exchange/SampleSheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "common/RegularFile.h"

namespace tavrion {

namespace {

constexpr std::array<const char*, 8> TypeCodes = {"unkn", "ntc", "nac", "std",
                                                  "ntp",  "nrt", "pos", "opt"};
constexpr std::size_t LargestSheetBytes = 1 << 20;
constexpr const char* HeaderStart = "well";

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream input(line);
    for (std::string field; std::getline(input, field, ',');)
        fields.push_back(Trimmed(field));
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

// The whole text must be the number; nothing else passes for one.
std::optional<double> WholeNumber(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    std::size_t used = 0;
    try {
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<SampleType> TypeOf(const std::string& code) {
    const auto found = std::find_if(TypeCodes.begin(), TypeCodes.end(),
                                    [&](const char* known) { return code == known; });
    if (found == TypeCodes.end())
        return std::nullopt;
    return static_cast<SampleType>(found - TypeCodes.begin());
}

class LineReader {
  public:
    LineReader(std::string source, int line) : source_(std::move(source)), line_(line) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw SampleSheetError(source_ + ": line " + std::to_string(line_) + ": " + problem);
    }

    std::pair<int, Sample> Read(const std::vector<std::string>& fields) const {
        if (fields.size() < 3 || fields.size() > 4)
            Fail("expected well,sample,type,quantity");
        const auto well = WholeNumber(fields[0]);
        if (!well || *well != std::floor(*well) || *well < 1 || *well > WellSeries::Wells)
            Fail("well \"" + fields[0] + "\" is not a number from 1 to 16");
        Sample sample;
        sample.name = fields[1];
        if (sample.name.empty())
            Fail("the sample has no name");
        const auto type = TypeOf(fields[2]);
        if (!type)
            Fail("type \"" + fields[2] +
                 "\" is not one of unkn, ntc, nac, std, ntp, nrt, pos, opt");
        sample.type = *type;
        if (fields.size() == 4 && !fields[3].empty()) {
            sample.quantity = WholeNumber(fields[3]);
            if (!sample.quantity || *sample.quantity <= 0)
                Fail("quantity \"" + fields[3] + "\" is not a positive number");
        }
        if (sample.type == SampleType::Standard && !sample.quantity)
            Fail("a standard needs its quantity");
        return {static_cast<int>(*well) - 1, sample};
    }

  private:
    std::string source_;
    int line_;
};

bool SameSample(const Sample& a, const Sample& b) {
    return a.type == b.type && a.quantity == b.quantity;
}

} // namespace

const char* SampleTypeCode(SampleType type) {
    return TypeCodes.at(static_cast<std::size_t>(type));
}

SampleSheet SampleSheet::Read(const std::filesystem::path& path) {
    const LimitedFileText file = ReadRegularFile(path, LargestSheetBytes);
    if (file.problem == FileProblem::TooLong)
        throw SampleSheetError(path.string() + ": is too large for a samples file");
    if (!file.Read())
        throw SampleSheetError(path.string() + ": cannot be read");
    return Parse(file.text, path.string());
}

SampleSheet SampleSheet::Parse(const std::string& text, const std::string& source) {
    SampleSheet sheet;
    std::map<std::string, Sample> byName;
    std::istringstream input(text);
    int number = 0;
    for (std::string line; std::getline(input, line);) {
        ++number;
        const std::string content = Trimmed(line);
        if (content.empty() || (number == 1 && content.rfind(HeaderStart, 0) == 0))
            continue;
        const LineReader reader(source, number);
        auto [well, sample] = reader.Read(Fields(content));
        if (sheet.wells_[well])
            reader.Fail("well " + std::to_string(well + 1) + " is named twice");
        const auto [known, added] = byName.emplace(sample.name, sample);
        if (!added && !SameSample(known->second, sample))
            reader.Fail("sample \"" + sample.name + "\" has another type or quantity above");
        sheet.wells_[well] = sample;
    }
    return sheet;
}

Sample SampleSheet::Of(int well) const {
    if (const auto& named = wells_.at(static_cast<std::size_t>(well)))
        return *named;
    return {"Well " + std::to_string(well + 1), SampleType::Unknown, std::nullopt};
}

} // namespace tavrion
