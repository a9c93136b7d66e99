#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// "archive list", "archive show", "archive export" and "archive import".
void AddArchiveCommand(CLI::App& app, int& status);

} // namespace tavrion
