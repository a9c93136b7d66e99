#pragma once

#include <string>
#include <vector>

#include "archive/ArchivedRun.h"

namespace tavrion {

inline constexpr const char* RunListHeader =
    "id,started,ended,kind,outcome,captures,instrument,operator,thermal,data_file";

// One line per run under RunListHeader; a run cut short shows "running" and its captures.
std::string FormatRunListCsv(const std::vector<RunSummary>& runs);
// An array of objects with the CSV's fields; null where the CSV leaves a field empty.
std::string FormatRunListJson(const std::vector<RunSummary>& runs);
// The run's fields as "name: value" lines, for a person: its summary, the settings it was
// started with, its channels' targets, the thermal test's figures and the standard curves.
std::string DescribeArchivedRun(const ArchivedRun& run);

} // namespace tavrion
