#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace tavrion {

namespace {

// The longest fixed-point text of a double: sign, every integer digit of the largest one,
// the point and the decimals asked for.
constexpr int MostIntegerDigits = std::numeric_limits<double>::max_exponent10 + 1;
constexpr int MostDecimals = 17;

template <typename... Format> std::string Converted(double value, Format... format) {
    if (!std::isfinite(value))
        return {};
    char text[1 + MostIntegerDigits + 1 + MostDecimals + 1];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value, format...);
    if (error != std::errc())
        throw std::length_error("number does not fit its text buffer");
    return std::string(text, end);
}

} // namespace

std::string FixedText(double value, int decimals) {
    if (decimals < 0 || decimals > MostDecimals)
        throw std::invalid_argument("unsupported number of decimals");
    return Converted(value, std::chars_format::fixed, decimals);
}

std::string ShortestText(double value) {
    return Converted(value);
}

std::optional<double> WholeNumber(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    std::size_t used = 0;
    try {
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace tavrion
