#include "common/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace tavrion {

namespace {

// The longest fixed-point text of a double: sign, every integer digit of the largest one,
// the point and the decimals asked for.
constexpr int MostIntegerDigits = std::numeric_limits<double>::max_exponent10 + 1;
constexpr int MostDecimals = 17;
// From here on a double's 15 to 17 significant digits no longer reach the units.
constexpr double ExponentFrom = 1e15;

template <typename... Format> std::string Converted(double value, Format... format) {
    if (!std::isfinite(value))
        return {};
    char text[1 + MostIntegerDigits + 1 + MostDecimals + 1];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value, format...);
    if (error != std::errc())
        throw std::length_error("number does not fit its text buffer");
    return std::string(text, end);
}

void RequireSupported(int decimals) {
    if (decimals < 0 || decimals > MostDecimals)
        throw std::invalid_argument("unsupported number of decimals");
}

} // namespace

std::string FixedText(double value, int decimals) {
    RequireSupported(decimals);
    return Converted(value, std::chars_format::fixed, decimals);
}

std::string FixedOrExponentText(double value, int decimals) {
    RequireSupported(decimals);
    const bool exponent = std::fabs(value) >= ExponentFrom;
    return Converted(value, exponent ? std::chars_format::scientific : std::chars_format::fixed,
                     decimals);
}

std::string ShortestText(double value) {
    return Converted(value);
}

std::optional<double> WholeNumber(const std::string& text) {
    // A decimal number only: no blanks around it, no hexadecimal "0x10", no "inf" or "nan".
    std::string_view number = text;
    if (number.size() > 1 && number[0] == '+' && number[1] != '-')
        number.remove_prefix(1);
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error == std::errc() && stop == end && std::isfinite(value))
        return value;
    return std::nullopt;
}

std::optional<unsigned long long> DigitsNumber(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace tavrion
