#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrion {

// A drop-down list of the page: its items and the selected text (empty: nothing selected).
struct Selector {
    std::vector<std::string> Items;
    std::string Selected;

    // Position of the selected text among the items; nothing when it is none of them.
    std::optional<int> SelectedIndex() const;
};

// The imager page's register selectors. The page keeps them hidden; picking a value sends
// that register to the chip selected last.
struct RegisterSelectors {
    Selector Rampgen;
    Selector Range;
    Selector V24;
    Selector V20;
    Selector V15; // "Dark pix out (V15)"
    Selector Ipix;
    Selector Switch; // gain mode: "0 high gain", "1 low gain"
    Selector AmuxSelect;
    Selector TestAdcSel;
    std::array<Selector, 4> PixBinning; // chips 1-4

    // Fills every list and selects the defaults; Rampgen stays without a selection.
    void Fill();
    // What the chips hold after a reset; Rampgen keeps its selection.
    void SelectDefaults();
};

// The register byte a selector text stands for: its last pair of hex digits ("88" is 0x88,
// "0x0f" is 0x0F).
std::uint8_t RegisterValue(std::string_view text);

} // namespace tavrion
