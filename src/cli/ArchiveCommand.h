#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// "archive list", "archive show", "archive export", "archive import", "archive amend" and
// "archive instrument".
void AddArchiveCommand(CLI::App& app, int& status);

} // namespace tavrion
