#pragma once

#include <string>
#include <vector>

#include "cli/CurveReport.h"

namespace tavrion {

inline constexpr const char* CsvHeader =
    "well,channel,dye,values,ct,call,amplitude,slope,midpoint,mt";

// One line per row under CsvHeader; numbers with six decimals, empty where there is none.
std::string FormatCsv(const std::vector<CurveRow>& rows);
// An array of objects with the CSV's fields; null where the CSV leaves a field empty.
std::string FormatJson(const std::vector<CurveRow>& rows);

} // namespace tavrion
