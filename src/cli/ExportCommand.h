#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// `export FILE --rdml OUT.rdml --csv OUT.csv`: the whole plate's analysis with its samples and
// standard curves, as an RDML 1.3 archive, a CSV table or both. When chosen, its exit status is
// left in `status`.
void AddExportCommand(CLI::App& app, int& status);

} // namespace tavrion
