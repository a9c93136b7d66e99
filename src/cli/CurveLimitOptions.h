#pragma once

#include <CLI/CLI.hpp>

#include "exchange/StandardCurve.h"

namespace tavrion {

// --min-r2, --min-efficiency and --max-efficiency (percent): the bounds of a standard curve
// that may quantify unknowns.
void AddCurveLimitOptions(CLI::App& command, StandardCurveLimits& limits);

// Throws CLI::ValidationError when the efficiency bounds leave no room between them.
void CheckCurveLimits(const StandardCurveLimits& limits);

} // namespace tavrion
