#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "archive/ArchiveScript.h"
#include "archive/ArchivedRun.h"

namespace tavrion {

// A run as a script names it: by its id in one archive, or by its key, which names it in every
// archive and spool it goes to.
class RunRef {
  public:
    static RunRef Id(long long id) { return RunRef(SqlValue(id)); }
    static RunRef Key(const std::string& key) { return RunRef(SqlValue(key)); }
    // What stands for the run's id in a statement; it binds Value().
    std::string Sql() const;
    const SqlValue& Value() const { return value_; }

  private:
    explicit RunRef(SqlValue value) : value_(std::move(value)) {}
    SqlValue value_;
};

// The captures each channel of `wells` holds.
using CaptureCounts = std::array<std::size_t, WellSeries::Channels>;
CaptureCounts CapturesHeld(const WellSeries& wells);

// Each change of a run as a script. Every one can be sent again and is then kept once: the run
// by its key, a capture by its number, and the rest replaces what the run had.

// The run, under `header.key`.
ArchiveScript RunStartScript(const RunHeader& header);
// The run's plate: its wells' samples and its channels' targets.
ArchiveScript PlateScript(const RunRef& run, const std::vector<ArchivedSample>& samples,
                          const std::vector<ArchivedTarget>& targets);
// The captures of `wells` beyond the `stored` ones per channel, and the run's count of them.
ArchiveScript CapturesScript(const RunRef& run, const WellSeries& wells, int nWells,
                             const CaptureCounts& stored);
// The run's end: the temperatures as they settled since their captures, and `end`.
ArchiveScript RunEndScript(const RunRef& run, const RunClosing& end, const WellSeries& wells);

} // namespace tavrion
