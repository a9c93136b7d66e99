/*
 * Folds letter case by comparing bytes with A to Z instead of calling std::tolower, so the process
 * locale has no influence; the copy and the comparison share one rule.
 */
#include "common/AsciiCase.h"

#include <algorithm>

namespace tavrion {

namespace {

char LowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerLetter);
    return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerLetter(x) == LowerLetter(y); });
}

} // namespace tavrion
