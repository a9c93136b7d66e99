/*
 * Picks the export format from the path's extension and writes the report as a CSV table or a
 * zipped RDML document.
 */
#include "exchange/PlateExport.h"

#include "common/AsciiCase.h"
#include "common/AtomicFile.h"
#include "exchange/ExportError.h"
#include "exchange/RdmlDocument.h"
#include "exchange/ReportFormat.h"
#include "exchange/ZipArchive.h"

namespace tavrion {

ExportFormat ExportFormatOf(const std::filesystem::path& path) {
    return SameIgnoringCase(path.extension().string(), ".csv") ? ExportFormat::Csv
                                                               : ExportFormat::Rdml;
}

void ExportPlate(const std::filesystem::path& path, ExportFormat format, const PlateReport& report,
                 const WellSeries& wells, const RunDescription& run) {
    // The whole content is built in memory first, so a failure while formatting leaves a file
    // already at the path untouched.
    const std::string bytes =
        format == ExportFormat::Csv
            ? FormatCsv(report)
            : ZipArchiveBytes(RdmlEntryName, RdmlDocument(report, wells, run));
    if (!WriteFileAtomically(path, bytes))
        throw ExportError(path.string() + ": cannot be written");
}

} // namespace tavrion
