/*
 * Fills the register drop-downs, selects their defaults and turns a selected text back into a
 * register byte. Selections are kept as text and found by exact match, so a default must be
 * spelled like its generated item, down to the lower-case hex digits.
 */
#include "sensor/RegisterSelectors.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "link/Commands.h"

namespace tavrion {

namespace {

constexpr int RampgenValues = 0x100;
constexpr int RegisterValues = 0x10;

// Counts from 0 to count - 1: "0x%02x" with 0x10 values runs from "0x00" to "0x0f".
std::vector<std::string> HexItems(const char* format, int count) {
    std::vector<std::string> items;
    for (int value = 0; value < count; ++value)
        items.push_back(Format(format, value));
    return items;
}

} // namespace

std::optional<int> Selector::SelectedIndex() const {
    const auto found = std::find(Items.begin(), Items.end(), Selected);
    if (found == Items.end())
        return std::nullopt;
    return static_cast<int>(found - Items.begin());
}

void RegisterSelectors::Fill() {
    Rampgen.Items = HexItems("%02X", RampgenValues);
    const auto values = HexItems("0x%02x", RegisterValues);
    for (Selector* s : {&Range, &V24, &V20, &V15, &Ipix})
        s->Items = values;
    for (Selector& s : PixBinning)
        s.Items = values;
    Switch.Items = {"0 high gain", "1 low gain"};
    AmuxSelect.Items = {"Vbgr", "Vcm", "V24", "V15", "V20"};
    TestAdcSel.Items = {"TestADC", "None"};
    SelectDefaults();
}

void RegisterSelectors::SelectDefaults() {
    Range.Selected = "0x0f";
    for (Selector* s : {&V24, &V20, &V15, &Ipix})
        s->Selected = "0x08";
    for (Selector& s : PixBinning)
        s.Selected = "0x0f";
    Switch.Selected = "0 high gain";
    AmuxSelect.Selected = "Vbgr";
    TestAdcSel.Selected = "TestADC";
}

std::uint8_t RegisterValue(std::string_view text) {
    const auto bytes = commands::HexTextBytes(text);
    // Text that yields no bytes gives 0; otherwise the bytes before the last have no effect.
    return bytes.empty() ? 0 : bytes.back();
}

} // namespace tavrion
