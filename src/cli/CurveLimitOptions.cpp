/*
 * Binds the curve limit options to the caller's limits, whose values at registration serve as the
 * defaults, and checks the efficiency pair once both are known.
 */
#include "cli/CurveLimitOptions.h"

#include "cli/NumberBetween.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr double HighestEfficiencyPercent = 1000;

// Converts at the boundary: the user types 90 and 0.9 is stored, while the help shows the stored
// fraction times 100. The fraction is captured by reference, so it must outlive parsing.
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
                     "Lowest efficiency in % of a standard curve whose quantities go unmarked");
    AddPercentOption(command, "--max-efficiency", limits.highestEfficiency,
                     "Highest efficiency in % of a standard curve whose quantities go unmarked");
}

// Call this after parsing, since either bound may come from its default. Equal bounds pass.
void CheckCurveLimits(const StandardCurveLimits& limits) {
    if (limits.lowestEfficiency > limits.highestEfficiency)
        throw CLI::ValidationError("--min-efficiency is above --max-efficiency");
}

} // namespace tavrion
