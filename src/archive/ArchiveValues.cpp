/*
 * Carries numbers across the archive's columns: a single one pairs with an indicator that says
 * NULL, a list becomes one text that NumbersOf reads back exactly as NumbersText wrote it.
 */
#include "archive/ArchiveValues.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "archive/ArchiveError.h"

namespace tavrion {

NullableNumber NullableNumber::Of(double number) {
    return std::isnan(number) ? NullableNumber{0, soci::i_null} : NullableNumber{number};
}

NullableNumber NullableNumber::Of(std::optional<double> number) {
    return number ? Of(*number) : NullableNumber{0, soci::i_null};
}

double NullableNumber::Value() const {
    return state == soci::i_null ? std::numeric_limits<double>::quiet_NaN() : value;
}

std::optional<double> NullableNumber::Optional() const {
    return state == soci::i_null ? std::nullopt : std::optional<double>(value);
}

std::string NumbersText(const std::vector<double>& numbers) {
    std::string text;
    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room and its error is not looked at.
    char buffer[32];
    for (const double number : numbers) {
        if (!text.empty())
            text += ' ';
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
        text.append(buffer, end);
    }
    return text;
}

std::vector<double> NumbersOf(std::string_view text) {
    std::vector<double> numbers;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        double number = 0;
        const auto [next, error] = std::from_chars(at, end, number);
        // A number must end at a space or at the end of the text: "1 2" is read, while "1,2" stops
        // at the comma and throws.
        if (error != std::errc() || (next < end && *next != ' '))
            throw ArchiveError("the archive holds a damaged list of values");
        numbers.push_back(number);
        // Steps over exactly one space; a second one would fail as the start of a number.
        at = next < end ? next + 1 : next;
    }
    return numbers;
}

} // namespace tavrion
