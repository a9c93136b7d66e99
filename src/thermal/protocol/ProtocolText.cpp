#include "thermal/protocol/ProtocolText.h"

#include "common/RangeMessage.h"
#include "common/TextConversion.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr ProtocolFieldRule Temperature(std::string_view text, bool redraws) {
    return {text, FieldParse::Decimal, 20, 120, redraws};
}
constexpr ProtocolFieldRule Time(std::string_view text, bool redraws) {
    return {text, FieldParse::Integer, 0, 1200, redraws};
}
constexpr ProtocolFieldRule Ramp(std::string_view text) {
    return {text, FieldParse::Decimal, 1, 5, true};
}

constexpr std::array<ProtocolFieldRule, ProtocolFieldCount> Rules{{
    Temperature("105", false), // hot lid
    Temperature("95", false),  // initial denaturation
    Time("120", false),
    Temperature("95", true), // denaturing
    Time("15", true),
    Ramp("5"),
    Temperature("60", true), // annealing
    Time("20", true),
    Ramp("2"),
    Temperature("60", true), // second annealing: a step that is there must last
    {"20", FieldParse::Integer, 1, 1200, true},
    Ramp("2"),
    Temperature("60", true), // extension
    Time("20", true),
    Ramp("2"),
    Temperature("50", false), // hold
    Time("10", false),
    {"50", FieldParse::Integer, 0, 100, false},  // cycles: one byte in the run frame
    {"5", FieldParse::Decimal, 0, 10, false},    // overshoot heating time
    {"4", FieldParse::Decimal, 0, 5, false},     // overshoot heating temperature
    {"4", FieldParse::Decimal, 0, 10, false},    // overshoot cooling time
    {"4", FieldParse::Decimal, 0, 5, false},     // overshoot cooling temperature
    {"60", FieldParse::Decimal, 20, 105, false}, // melt start
    {"95", FieldParse::Decimal, 20, 105, false}, // melt end
}};

} // namespace

const ProtocolFieldRule& RuleOf(ProtocolField field) {
    return Rules[static_cast<std::size_t>(field)];
}

std::string RangeMessage(const ProtocolFieldRule& rule) {
    return RangeMessage(rule.low, rule.high);
}

double ParseField(ProtocolField field, std::string_view text) {
    return RuleOf(field).parse == FieldParse::Integer ? static_cast<double>(ParseInteger(text))
                                                      : ParseDecimal(text);
}

ProtocolTexts::ProtocolTexts() {
    for (std::size_t i = 0; i < ProtocolFieldCount; ++i)
        texts_[i] = std::string(Rules[i].defaultText);
}

} // namespace tavrion
