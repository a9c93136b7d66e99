#include "thermal/RunStartCheck.h"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

#include "common/RangeMessage.h"
#include "common/TextConversion.h"
#include "common/TextFormat.h"
#include "link/PageTargets.h"
#include "sensor/IntTimeEntry.h"
#include "sensor/NoChannelMessage.h"
#include "sensor/SensorControl.h"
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

std::string Named(const std::string& member, const std::string& text) {
    return "\"" + member + "\" is \"" + text + "\": ";
}

std::string FieldProblem(PF field, const std::string& text) {
    const ProtocolFieldRule& rule = RuleOf(field);
    const std::string named = Named(ProtocolMemberName(field), text);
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

// Every channel's time is sent at the run's start, selected or not.
std::string IntTimeProblem(const ImagerTarget& imager) {
    for (int channel = 1; channel <= SensorChannels; ++channel) {
        const std::string text = imager.IntTimeText(channel);
        const std::string named = Named(IntTimeMemberName(channel), text);
        if (!IsNumber(text, FieldParse::Decimal))
            return named + "not a number";
        const double ms = ParseDecimal(text);
        if (ms < IntTimeEntry.low || ms > IntTimeEntry.high)
            return named + RangeMessage(IntTimeEntry.low, IntTimeEntry.high);
    }
    return {};
}

// The virtual and the real board ramp a melt upwards only.
std::string MeltRangeProblem(const ProtocolPageState& page) {
    if (page.FieldText.Number(PF::MeltEnd) > page.FieldText.Number(PF::MeltStart))
        return {};
    return Named(ProtocolMemberName(PF::MeltEnd), page.FieldText[PF::MeltEnd]) +
           "a melt ramps up, so it must end above \"" + ProtocolMemberName(PF::MeltStart) + "\" (" +
           page.FieldText[PF::MeltStart] + ")";
}

} // namespace

std::string RunStartProblem(const ProtocolPageState& page, ImagerTarget& imager, bool melt) {
    if (imager.ReadChannelMask() == 0)
        return Format("\"%s\" is 0: %s", ChannelMaskMemberName, NoChannelMessage);
    return melt ? MeltRangeProblem(page) : std::string();
}

std::string SentValueProblem(const ProtocolPageState& page, const ImagerTarget& imager, bool melt) {
    for (const PF field : CycleFields)
        if (std::string problem = FieldProblem(field, page.FieldText[field]); !problem.empty())
            return problem;
    if (melt)
        for (const PF field : MeltFields)
            if (std::string problem = FieldProblem(field, page.FieldText[field]); !problem.empty())
                return problem;
    return IntTimeProblem(imager);
}

std::vector<std::string> RunMemberNames(bool melt) {
    std::vector<std::string> names;
    for (const PF field : CycleFields)
        names.push_back(ProtocolMemberName(field));
    for (int channel = 1; channel <= SensorChannels; ++channel)
        names.push_back(IntTimeMemberName(channel));
    names.emplace_back(ChannelMaskMemberName);
    if (melt)
        for (const PF field : MeltFields)
            names.push_back(ProtocolMemberName(field));
    return names;
}

} // namespace tavrion
