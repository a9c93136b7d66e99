#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrion {

// The protocol's edit fields of the Cycler parameters page, in the page's order.
enum class ProtocolField : std::size_t {
    HotLidTemp,
    InitDenTemp,
    InitDenTime,
    DenTemp,
    DenTime,
    DenRamp,
    AnnTemp,
    AnnTime,
    AnnRamp,
    Ann2Temp,
    Ann2Time,
    Ann2Ramp,
    ExtTemp,
    ExtTime,
    ExtRamp,
    HoldTemp,
    HoldTime,
    Cycles,
    OverHeatTime, // "Time-heat"
    OverHeatTemp, // "Temp-heat"
    OverCoolTime, // "Time-cool"
    OverCoolTemp, // "Temp-cool"
    MeltStart,
    MeltEnd,
};
inline constexpr std::size_t ProtocolFieldCount = 24;

enum class FieldParse { Decimal, Integer };

// How a field starts, how its text becomes a number and what an operator may enter.
struct ProtocolFieldRule {
    std::string_view defaultText;
    FieldParse parse;
    double low;
    double high;
    bool redrawsPreview;
};

const ProtocolFieldRule& RuleOf(ProtocolField field);
// "Please set value between 20 and 120".
std::string RangeMessage(const ProtocolFieldRule& rule);
// The field's text read by its rule: decimals by the decimal conversion, counts and times by
// the integer one.
double ParseField(ProtocolField field, std::string_view text);

// One text per field; as accepted (`ProtocolText`) or as shown in the edit boxes.
class ProtocolTexts {
  public:
    ProtocolTexts(); // every field at its default
    std::string& operator[](ProtocolField field) { return texts_[static_cast<std::size_t>(field)]; }
    const std::string& operator[](ProtocolField field) const {
        return texts_[static_cast<std::size_t>(field)];
    }
    double Number(ProtocolField field) const { return ParseField(field, (*this)[field]); }

  private:
    std::array<std::string, ProtocolFieldCount> texts_;
};

// The three switches of the cycle.
struct ProtocolSwitches {
    bool Annealing2Enabled = true; // "Enable annealing2"
    bool ExtensionEnabled = true;  // "Enable extension"
    bool MaxRamp = false;          // "Max Ramp"
};

// One step of the cycle as last sent to the thermal board.
struct SentStep {
    float celsius = 0;
    int seconds = 0;
    float rampRate = 0;
};

// The numeric protocol as last sent to the thermal board.
struct SentProtocol {
    int cycles = 50;
    float holdCelsius = 50.0f;
    int holdSeconds = 10;
    float initDenCelsius = 95.0f;
    int initDenSeconds = 120;
    SentStep denaturing{95.0f, 15, 5.0f};
    SentStep annealing{60.0f, 20, 2.0f};
    SentStep annealing2{}; // no default: zero until first sent
    SentStep extension{60.0f, 20, 2.0f};
    float hotLidCelsius = 105.0f;
};

} // namespace tavrion
