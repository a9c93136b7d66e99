#pragma once

#include <cstdint>
#include <span>

namespace tavrion {

// One line on stderr per flash page written to or read from the instrument ("page 3 of 28
// written"), taken from the reports as they pass.
void ShowFlashPage(char direction, std::span<const std::uint8_t> report);

} // namespace tavrion
