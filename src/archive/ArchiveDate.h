#pragma once

#include <optional>
#include <string>

namespace tavrion {

// A listing's "since" or "until" as the archive compares it with a run's start: "YYYY-MM-DD",
// or a time "YYYY-MM-DDTHH:MM[:SS]" (a space for the "T" is taken too). Nothing when the text
// is no such date, or no day of the calendar.
std::optional<std::string> ArchiveDateOf(const std::string& text);

// The first start after all that `date` (as ArchiveDateOf gives it) takes in: the next day, the
// next minute or the next second. A listing "until" a date takes the runs started before it.
std::string ArchiveDateAfter(const std::string& date);

} // namespace tavrion
