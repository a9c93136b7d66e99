#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tavrion {

// A flash page passing in a report: written to the instrument or read from it.
struct FlashPageReport {
    int index = 0; // from 0
    int total = 0; // the pages the operation moves, as the report announces
    bool written = false;
};

// The flash page a report carries, '>' written or '<' read; nothing for other reports.
std::optional<FlashPageReport> FlashPageOf(char direction, std::span<const std::uint8_t> report);

// One line on stderr per flash page written to or read from the instrument ("page 3 of 28
// written"), taken from the reports as they pass.
void ShowFlashPage(char direction, std::span<const std::uint8_t> report);

} // namespace tavrion
