#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "thermal/protocol/ProtocolText.h"

namespace tavrion {

class Toolkit;
struct ProtocolPageState;

// The twelve fields a protocol parameter file records, in the file's order.
inline constexpr std::array<ProtocolField, 12> ProtocolParamFields{
    ProtocolField::HotLidTemp, ProtocolField::InitDenTemp, ProtocolField::InitDenTime,
    ProtocolField::DenTemp,    ProtocolField::DenTime,     ProtocolField::AnnTemp,
    ProtocolField::AnnTime,    ProtocolField::Cycles,      ProtocolField::ExtTemp,
    ProtocolField::ExtTime,    ProtocolField::HoldTemp,    ProtocolField::HoldTime,
};
using ProtocolParamTexts = std::array<std::string, ProtocolParamFields.size()>;

// Each of the twelve texts followed by one blank.
std::string ProtocolParamTextOf(const ProtocolTexts& texts);
// The twelve texts of a file written by "Save data": its blanks end the creator's token and
// then each text. Nothing when the file does not hold exactly thirteen blanks.
std::optional<ProtocolParamTexts> ReadProtocolParamText(std::string_view content);

// "Save": collects the parameter text and asks for a "Save data" dialog.
void RequestProtocolSave(ProtocolPageState& state);
// "Load": takes the twelve texts of a chosen file as they are, without range rules.
void LoadProtocolParamFile(ProtocolPageState& state, Toolkit& toolkit);

} // namespace tavrion
