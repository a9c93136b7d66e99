#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// "archive list", "show", "export", "import", "amend", "instrument", "backup", "check" and
// "status".
void AddArchiveCommand(CLI::App& app, int& status);

} // namespace tavrion
