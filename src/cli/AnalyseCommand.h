#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// `analyse FILE`: each well's and channel's Ct, call, fit and MT as the curve window shows them
// after an import. When chosen, its exit status is left in `status`.
void AddAnalyseCommand(CLI::App& app, int& status);

} // namespace tavrion
