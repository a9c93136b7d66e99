#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/PlateScenario.h"

namespace tavrion::sim {

inline constexpr std::string_view DefaultScenarioFileName = "Scenario.json";

struct ScenarioReading {
    PlateScenario scenario;
    std::vector<std::string> problems; // each names the file and the entry
    std::size_t problemCount = 0;      // the problems found, listed or not
    bool document = true;              // false: the file cannot be read or is no JSON object at all

    // The first problem with how many more there are, in one line for a command line.
    std::string ProblemLine() const;
    // Why a file that is no plate at all cannot be used, in one line.
    const std::string& Refusal() const { return problems.front(); }
};

// Reads a plate scenario: {"seed", "noise", "wells": [{"channel", "well", "baseline",
// "amplitude", "midpoint", "slope", "tm", "melt_width"}]}. Entries with a problem in their
// channel or well are left out; other faulty members keep their defaults. `name` names the
// file in the problems.
ScenarioReading ReadPlateScenario(std::string_view text, const std::string& name);

// The default plate (assets/Scenario.json, compiled in).
std::string_view BuiltInScenarioText();
const PlateScenario& BuiltInPlateScenario();

// The plate of `file` when one is given (--scenario), otherwise of Scenario.json in
// `workFolder` when it is there, otherwise the built-in one. A file that cannot be read or
// is no JSON object gives the built-in plate and says so.
ScenarioReading LoadPlateScenario(const std::filesystem::path& file,
                                  const std::filesystem::path& workFolder);

} // namespace tavrion::sim
