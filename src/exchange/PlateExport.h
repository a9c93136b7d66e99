#pragma once

#include <filesystem>

#include "exchange/PlateReport.h"
#include "exchange/RunDescription.h"
#include "plate/WellSeries.h"

namespace tavrion {

enum class ExportFormat { Rdml, Csv };

// A path ending in ".csv" (any case) takes the CSV table; every other path an RDML archive.
ExportFormat ExportFormatOf(const std::filesystem::path& path);

// Writes the plate to `path` in `format`, replacing a file there whole or not at all.
// Throws ExportError.
void ExportPlate(const std::filesystem::path& path, ExportFormat format, const PlateReport& report,
                 const WellSeries& wells, const RunDescription& run);

} // namespace tavrion
