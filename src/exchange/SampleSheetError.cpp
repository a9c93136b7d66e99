/*
 * Builds, without throwing it, the error that names a file and line.
 */
#include "exchange/SampleSheetError.h"

namespace tavrion {

SampleSheetError LineError(const std::string& source, int line, const std::string& problem) {
    return SampleSheetError(source + ": line " + std::to_string(line) + ": " + problem);
}

} // namespace tavrion
