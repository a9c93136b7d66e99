#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace tavrion::testing {

// The comma-separated fields of one table line, a trailing empty field included.
inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream input(line);
    for (std::string field; std::getline(input, field, ',');)
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

} // namespace tavrion::testing
