#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "exchange/PlateReport.h"
#include "exchange/RunDescription.h"
#include "plate/WellSeries.h"

namespace tavrion {

// The files an export writes; an empty name is not written.
struct ExportFiles {
    std::string rdml;
    std::string csv;
};

// Writes the plate to each file named; the exit status, the reason on stderr when one cannot be
// written.
int WritePlateExports(const ExportFiles& files, const PlateReport& report, const WellSeries& wells,
                      const RunDescription& run);

// `export FILE --rdml OUT.rdml --csv OUT.csv`: the whole plate's analysis with its samples and
// standard curves, as an RDML 1.3 archive, a CSV table or both. When chosen, its exit status is
// left in `status`.
void AddExportCommand(CLI::App& app, int& status);

} // namespace tavrion
