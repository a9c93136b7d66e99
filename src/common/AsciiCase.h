#pragma once

#include <string>
#include <string_view>

namespace tavrion {

// Letters A-Z made a-z; other bytes, UTF-8 included, kept as they are.
std::string AsciiLower(std::string_view text);

bool SameIgnoringCase(std::string_view a, std::string_view b);

} // namespace tavrion
