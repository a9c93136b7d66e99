/*
 * Builds an option check that parses the whole text as a number and compares it with two inclusive
 * limits.
 */
#include "cli/NumberBetween.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "common/TextFormat.h"

namespace tavrion {

CLI::Validator NumberBetween(double lowest, double highest) {
    return CLI::Validator(
        [lowest, highest](const std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            // from_chars ignores the locale and stops at the first character it cannot use, hence
            // the test against `end`; it does parse "inf" and "nan", hence isfinite.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && stop == end && std::isfinite(value) && value >= lowest &&
                value <= highest)
                return {};
            return Format("%s is not a number from %g to %g", text.c_str(), lowest, highest);
        },
        Format("%g..%g", lowest, highest));
}

} // namespace tavrion
