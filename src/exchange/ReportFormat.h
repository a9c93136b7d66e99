#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "analysis/window/CurveReport.h"
#include "exchange/PlateReport.h"

namespace tavrion {

inline constexpr const char* CsvHeader =
    "well,channel,dye,values,ct,call,amplitude,slope,midpoint,mt,quality";
// Appended to CsvHeader when the wells' samples are known: the quantity the samples give, the
// one read off the standard curve, and what marks that one (its curve's efficiency outside the
// bounds).
inline constexpr const char* SampleColumns = ",sample,type,given_quantity,quantity,quantity_note";
// The standard curves' table, after a blank line below the wells; `usable` is "yes" or "no",
// `reason` says why a curve is not used to quantify, or what marks the quantities of one that
// is.
inline constexpr const char* CurveCsvHeader =
    "channel,dye,standards,slope,intercept,r2,efficiency,usable,reason";

// One line per row under CsvHeader; numbers with six decimals, empty where there is none or it
// is not finite.
std::string FormatCsv(const std::vector<CurveRow>& rows);
// An array of objects with the CSV's fields; null where the CSV leaves a field empty.
std::string FormatJson(const std::vector<CurveRow>& rows);
Json::Value CurveRowsJson(const std::vector<CurveRow>& rows);
// A JSON document as the program writes them, indented, with a line end.
std::string RenderedJson(const Json::Value& document);

// The rows with their sample columns, then the standard curves' table when there is a curve.
std::string FormatCsv(const PlateReport& report);
// {"wells": the rows' objects with their sample fields, "standard_curves": [...]}.
std::string FormatJson(const PlateReport& report);

} // namespace tavrion
