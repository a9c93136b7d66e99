#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci.h>

namespace tavrion {

// A number as a column keeps it: an engine may turn NaN into NULL, so NaN is stored as NULL
// and NULL read back as NaN.
struct NullableNumber {
    double value = 0;
    soci::indicator state = soci::i_ok;

    static NullableNumber Of(double number);
    static NullableNumber Of(std::optional<double> number);
    double Value() const;
    std::optional<double> Optional() const;
};

// Numbers as one text column: shortest round-trip form, separated by spaces.
std::string NumbersText(const std::vector<double>& numbers);
// Throws ArchiveError on text that is not such a list.
std::vector<double> NumbersOf(std::string_view text);

} // namespace tavrion
