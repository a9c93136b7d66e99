#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrion {

// Operator and file texts become numbers only where they are used, by these rules:
// leading blanks skipped, then the longest leading number; a text without one gives 0.
double ParseDecimal(std::string_view text);    // sign, digits, fraction, exponent
long long ParseInteger(std::string_view text); // sign and digits
// Hexadecimal digits from the start, stopping at the first other character; low 32 bits kept.
std::uint32_t ParseHex(std::string_view text);

// Splits a calibration text into tokens at any of `separators`. A last token that no separator
// follows is not kept (the files end with a line break), and at most `maxTokens` are kept.
std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators,
                                     std::size_t maxTokens);

} // namespace tavrion
