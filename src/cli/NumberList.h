#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrion {

// "1-8", "1,3,5-7": the numbers named, each between `lowest` and `highest`; nothing when the
// text names anything else.
std::optional<std::vector<int>> ParseNumberList(const std::string& text, int lowest, int highest);

// "1200x800": width and height of 1 to 10000 pixels each.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

} // namespace tavrion
