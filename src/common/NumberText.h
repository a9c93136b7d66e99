#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrion {

// Numbers as the program's files carry them: "." whatever the locale, and empty for a value
// that is not finite, because no table or file may hold "nan" or "inf" as a number.

// `decimals` digits after the point, however large the value.
std::string FixedText(double value, int decimals);

// As FixedText below 1e15 in size; from there on, where a double has no digits left for the
// units, in exponent form with as many decimals ("1.000000e+115"), not as a row of made-up
// digits.
std::string FixedOrExponentText(double value, int decimals);

// The shortest text that reads back as the same number.
std::string ShortestText(double value);

// The finite decimal number the whole text is ("1e5", "-2.5", "+3"); nothing for any other
// text, "0x10" and " 5" among them.
std::optional<double> WholeNumber(const std::string& text);

// The count or index the whole text writes in decimal digits alone ("7", "07"); nothing for a
// sign, a point, an exponent, a blank or a number too large to hold: "1.0" names no well.
std::optional<unsigned long long> DigitsNumber(std::string_view text);

} // namespace tavrion
