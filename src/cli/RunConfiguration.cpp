#include "cli/RunConfiguration.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

#include "common/RegularFile.h"
#include "common/TextFormat.h"
#include "plate/WellSeries.h"
#include "thermal/configuration/ExperimentFile.h"
#include "thermal/configuration/ExperimentJson.h"
#include "thermal/protocol/ProtocolPageState.h"

namespace tavrion {

namespace {

using PF = ProtocolField;

// What a run sends of the protocol: the cycle, the overshoot and, for a melt, its range.
constexpr std::array CycleFields{
    PF::HotLidTemp,   PF::InitDenTemp, PF::InitDenTime, PF::DenTemp,      PF::DenTime,
    PF::DenRamp,      PF::AnnTemp,     PF::AnnTime,     PF::AnnRamp,      PF::Ann2Temp,
    PF::Ann2Time,     PF::Ann2Ramp,    PF::ExtTemp,     PF::ExtTime,      PF::ExtRamp,
    PF::HoldTemp,     PF::HoldTime,    PF::Cycles,      PF::OverHeatTime, PF::OverHeatTemp,
    PF::OverCoolTime, PF::OverCoolTemp};
constexpr std::array MeltFields{PF::MeltStart, PF::MeltEnd};

// The page's boxes take digits only (and a point where a decimal goes), so a text that is not
// all number was never typed there; the page's own reading would take it as 0.
template <typename Number> bool IsWhole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

bool IsNumber(std::string_view text, FieldParse parse) {
    return parse == FieldParse::Integer ? IsWhole<long long>(text) : IsWhole<double>(text);
}

std::string FieldProblem(PF field, const std::string& text) {
    const ProtocolFieldRule& rule = RuleOf(field);
    const std::string named = "\"" + ProtocolMemberName(field) + "\" is \"" + text + "\": ";
    if (!IsNumber(text, rule.parse))
        return named + "not a number";
    const double value = ParseField(field, text);
    if (value < rule.low || value > rule.high)
        return named + RangeMessage(rule);
    // The page takes 0 cycles, but a run of none never ends.
    if (field == PF::Cycles && value < 1)
        return named + "a run needs at least one cycle";
    return {};
}

} // namespace

std::string ConfigurationFileProblem(const std::string& path) {
    const LimitedFileText file = ReadExperimentText(path);
    if (file.problem == FileProblem::TooLong)
        return path +
               Format(": is larger than %d MB", static_cast<int>(MaxExperimentFileBytes >> 20));
    if (!file.Read())
        return path + ": " + DescribeFileProblem(file.problem);
    WellSeries unused;
    const ExperimentReading reading = ParseExperiment(file.text, unused);
    if (!reading.refused.empty())
        return path + ": " + reading.refused;
    if (!reading.settings)
        return path + ": is not a configuration file (a JSON object)";
    for (const PF field : CycleFields)
        if (std::ranges::find(reading.missing, ProtocolMemberName(field)) != reading.missing.end())
            return path + ": \"" + ProtocolMemberName(field) + "\" is missing";
    return {};
}

std::string ProtocolProblem(const ProtocolPageState& page, bool melt) {
    for (const PF field : CycleFields)
        if (std::string problem = FieldProblem(field, page.FieldText[field]); !problem.empty())
            return problem;
    if (!melt)
        return {};
    for (const PF field : MeltFields)
        if (std::string problem = FieldProblem(field, page.FieldText[field]); !problem.empty())
            return problem;
    return {};
}

} // namespace tavrion
