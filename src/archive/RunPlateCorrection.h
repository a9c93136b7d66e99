#pragma once

#include <filesystem>
#include <string>

#include "archive/RunCorrection.h"

namespace tavrion {

// "Save with run" in the archive at `url`: the plate of the latest run recorded with
// `dataFile` (as given, or as an absolute path) corrected to `plate` with `stamp`. Says why it
// cannot be, or nothing; nothing either when no archive is open (an empty url), no run has the
// file, or the run has this plate already. A correction needs the operator's name and a reason.
std::string CorrectRunPlate(const std::string& url, const std::filesystem::path& dataFile,
                            const Plate& plate, const CorrectionStamp& stamp);

} // namespace tavrion
