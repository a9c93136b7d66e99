#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "archive/ArchivedRun.h"

namespace tavrion {

inline constexpr const char* PlateTableHeader = "well,sample,type,quantity,target";

// A run's plate for `archive show`: one line per well under PlateTableHeader (a quantity in the
// shortest form that reads back the same, empty when the well has none).
std::string FormatArchivedPlateCsv(const std::vector<ArchivedSample>& samples);
// Each channel's target: "FAM (1), GAPDH (2, unused)"; empty for a run archived without them.
std::string ArchivedTargetsText(const std::vector<ArchivedTarget>& targets);
// {"wells": [objects with the CSV's fields], "targets": [{"channel", "name", "used"}]}, null
// where the CSV leaves a field empty.
Json::Value ArchivedPlateJson(const std::vector<ArchivedSample>& samples,
                              const std::vector<ArchivedTarget>& targets);

} // namespace tavrion
