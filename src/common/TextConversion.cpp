#include "common/TextConversion.h"

#include <cstdlib>
#include <string>

#include "common/ClassicLocale.h"

namespace tavrion {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The blanks of the "C" locale, whatever the process locale counts as one.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::size_t SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

std::size_t SkipSign(std::string_view text, std::size_t i) {
    return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

// Length of the decimal number at the start of `text` (0 when there is none).
std::size_t DecimalLength(std::string_view text) {
    std::size_t i = SkipSign(text, 0);
    const std::size_t intStart = i;
    i = SkipDigits(text, i);
    bool digits = i > intStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = i + 1;
        const std::size_t fracEnd = SkipDigits(text, fracStart);
        if (digits || fracEnd > fracStart) {
            digits = true;
            i = fracEnd;
        }
    }
    if (!digits)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t expStart = SkipSign(text, i + 1);
        const std::size_t expEnd = SkipDigits(text, expStart);
        if (expEnd > expStart)
            i = expEnd;
    }
    return i;
}

// Each character's hexadecimal digit value, -1 for other characters: one look-up per character.
constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i)
        values['a' + i] = values['A' + i] = static_cast<std::int8_t>(10 + i);
    return values;
}();

} // namespace

double ParseDecimal(std::string_view text) {
    text.remove_prefix(SkipBlanks(text));
    const std::size_t length = DecimalLength(text);
    if (length == 0)
        return 0.0;
    // strtod needs a terminated copy; the number alone cannot be read as inf, nan or hex. It
    // reads in the "C" locale, so that '.' is the decimal point, and gives an infinity for a
    // number too large, which every range check refuses.
    const std::string number(text.substr(0, length));
    return strtod_l(number.c_str(), nullptr, ClassicLocale());
}

long long ParseInteger(std::string_view text) {
    text.remove_prefix(SkipBlanks(text));
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t start = SkipSign(text, 0);
    constexpr unsigned long long far = 1ULL << 62; // far beyond any field
    unsigned long long value = 0;
    for (std::size_t i = start; i < text.size() && IsDigit(text[i]); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Held there before it could wrap or leave the range of the signed result.
        if (value > (far - digit) / 10)
            return negative ? -static_cast<long long>(far) : static_cast<long long>(far);
        value = value * 10 + digit;
    }
    const auto magnitude = static_cast<long long>(value);
    return negative ? -magnitude : magnitude;
}

std::uint32_t ParseHex(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexValues[static_cast<unsigned char>(c)];
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators,
                                     std::size_t maxTokens) {
    std::vector<std::string> tokens;
    ForEachToken(text, separators, maxTokens,
                 [&](std::string_view token) { tokens.emplace_back(token); });
    return tokens;
}

std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (!space)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace tavrion
