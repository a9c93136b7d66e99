#pragma once

#include <charconv>
#include <cmath>
#include <string_view>

namespace tavrion::testing {

// The number at the start of a text of the program's output, read with a '.' whatever the
// locale the test runs under (std::stod follows it); NaN when there is none, which no
// expectation meets.
inline double ReadNumber(std::string_view text) {
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : std::nan("");
}

} // namespace tavrion::testing
