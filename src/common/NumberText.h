#pragma once

#include <optional>
#include <string>

namespace tavrion {

// Numbers as the program's files carry them: "." whatever the locale, and empty for a value
// that is not finite, because no table or file may hold "nan" or "inf" as a number.

// `decimals` digits after the point, however large the value.
std::string FixedText(double value, int decimals);

// The shortest text that reads back as the same number.
std::string ShortestText(double value);

// The finite number the whole text is ("1e5", "-2.5"); nothing for any other text.
std::optional<double> WholeNumber(const std::string& text);

} // namespace tavrion
