#pragma once

#include <array>
#include <cstddef>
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

// Hands each token SplitTokens would keep to `use`, without copying it; returns how many.
template <typename Use>
std::size_t ForEachToken(std::string_view text, std::string_view separators, std::size_t maxTokens,
                         Use&& use) {
    // One look-up per character, not a search of the separators, and each character looked at
    // once: files run to megabytes.
    std::array<bool, 256> isSeparator{};
    for (const char c : separators)
        isSeparator[static_cast<unsigned char>(c)] = true;
    std::size_t count = 0;
    if (maxTokens == 0)
        return count;
    std::size_t start = 0;
    bool inToken = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isSeparator[static_cast<unsigned char>(text[i])]) {
            start = inToken ? start : i;
            inToken = true;
        } else if (inToken) {
            // Only a separator ends a token: one that runs to the end of the text is dropped.
            use(std::string_view(text.data() + start, i - start));
            if (++count == maxTokens)
                break;
            inToken = false;
        }
    }
    return count;
}

// Text of several lines as one: each run of line ends, tabs and spaces becomes one space.
std::string OneLine(std::string_view text);

} // namespace tavrion
