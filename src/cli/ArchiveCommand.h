#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// "archive list", "archive show", "archive export", "archive import", "archive instrument" and
// "archive status".
void AddArchiveCommand(CLI::App& app, int& status);

} // namespace tavrion
