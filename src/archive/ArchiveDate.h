#pragma once

#include <optional>
#include <string>

namespace tavrion {

// A listing's "since" or "until" as the archive compares it with a run's start: "YYYY-MM-DD",
// or a time "YYYY-MM-DDTHH:MM[:SS]" (a space for the "T" is taken too). Nothing when the text
// is no such date, or no day of the calendar.
std::optional<std::string> ArchiveDateOf(const std::string& text);

} // namespace tavrion
