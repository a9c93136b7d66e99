#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// `plot FILE --png OUT.png`: the curve window's chart drawn off-screen into a PNG. When chosen,
// its exit status is left in `status`.
void AddPlotCommand(CLI::App& app, int& status);

} // namespace tavrion
