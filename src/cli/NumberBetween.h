#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// Accepts an option's value only when its whole text is a finite number from `lowest` to
// `highest`: "10x" or "nan" are refused, not read as 10 or passed on.
CLI::Validator NumberBetween(double lowest, double highest);

} // namespace tavrion
