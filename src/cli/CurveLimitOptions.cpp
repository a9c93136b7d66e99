#include "cli/CurveLimitOptions.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr double HighestEfficiencyPercent = 1000;

// The whole text a finite number between `lowest` and `highest`.
CLI::Validator NumberBetween(double lowest, double highest) {
    return CLI::Validator(
        [lowest, highest](const std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc() && stop == end && std::isfinite(value) && value >= lowest &&
                value <= highest)
                return {};
            return Format("%s is not a number from %g to %g", text.c_str(), lowest, highest);
        },
        Format("%g..%g", lowest, highest));
}

void AddPercentOption(CLI::App& command, const char* name, double& fraction, const char* help) {
    command
        .add_option_function<double>(
            name, [&fraction](double percent) { fraction = percent / 100; },
            Format("%s (default %g)", help, 100 * fraction))
        ->check(NumberBetween(0, HighestEfficiencyPercent));
}

} // namespace

void AddCurveLimitOptions(CLI::App& command, StandardCurveLimits& limits) {
    command
        .add_option("--min-r2", limits.lowestRSquared,
                    "Lowest R\u00b2 of a standard curve that quantifies")
        ->capture_default_str()
        ->check(NumberBetween(0, 1));
    AddPercentOption(command, "--min-efficiency", limits.lowestEfficiency,
                     "Lowest efficiency in % of a standard curve that quantifies");
    AddPercentOption(command, "--max-efficiency", limits.highestEfficiency,
                     "Highest efficiency in % of a standard curve that quantifies");
}

void CheckCurveLimits(const StandardCurveLimits& limits) {
    if (limits.lowestEfficiency > limits.highestEfficiency)
        throw CLI::ValidationError("--min-efficiency is above --max-efficiency");
}

} // namespace tavrion
