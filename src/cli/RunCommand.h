#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// `run`: the protocol of Config.json run as "Test cycler" runs it, on the instrument or the
// virtual instrument; the run's files, its experiment file and its analysis table in one
// folder. When chosen, its exit status is left in `status`.
void AddRunCommand(CLI::App& app, int& status);

} // namespace tavrion
